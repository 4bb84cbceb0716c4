/*
 * Owns the open documents as unique_ptrs in opening order. It numbers each new document for its
 * untitled title and runs the creation hook before handing the document out. Lookups compare raw
 * pointers or canonical file paths.
 */
#include "doctemplate.h"

#include <QFileInfo>
#include <algorithm>

namespace qdl {

DataDocument* DocTemplate::CreateDocument() {
    // The pre-increment makes the first document number 1. Numbers are never reused after a close.
    m_docs.push_back(std::make_unique<DataDocument>(++m_untitledCount));
    if (m_onCreate)
        m_onCreate(*m_docs.back());
    return m_docs.back().get();
}

void DocTemplate::CloseDocument(DataDocument* doc) {
    std::erase_if(m_docs, [doc](const auto& d) { return d.get() == doc; });
}

DataDocument* DocTemplate::FindByPath(const QString& path) const {
    // canonicalFilePath is empty for a file that does not exist, so such a path matches no
    // document.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (const auto& d : m_docs)
        if (!d->Path().isEmpty() && QFileInfo(d->Path()).canonicalFilePath() == wanted)
            return d.get();
    return nullptr;
}

bool DocTemplate::Contains(const DataDocument* doc) const {
    return std::any_of(m_docs.begin(), m_docs.end(),
                       [doc](const auto& d) { return d.get() == doc; });
}

} // namespace qdl

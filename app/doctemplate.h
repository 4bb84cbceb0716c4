// The open documents in the order they were opened, as the data windows and the main
// frame see them. Owns the documents.
#pragma once

#include "datadocument.h"

#include <functional>
#include <memory>
#include <vector>

namespace qdl {

class DocTemplate {
public:
    DataDocument* CreateDocument();
    // Called with every document as it is created (the main frame attaches its services).
    void SetCreationHook(std::function<void(DataDocument&)> hook) { m_onCreate = std::move(hook); }
    // Releases the document; its windows must be gone.
    void CloseDocument(DataDocument* doc);

    const std::vector<std::unique_ptr<DataDocument>>& Documents() const { return m_docs; }
    // The oldest open document; nullptr when none.
    DataDocument* First() const { return m_docs.empty() ? nullptr : m_docs.front().get(); }
    // The document loaded from or saved to path (compared as canonical paths).
    DataDocument* FindByPath(const QString& path) const;
    bool Contains(const DataDocument* doc) const;

private:
    std::vector<std::unique_ptr<DataDocument>> m_docs;
    int m_untitledCount = 0;
    std::function<void(DataDocument&)> m_onCreate;
};

} // namespace qdl

/*
 * Builds a downloaded image into a document and remembers, by pointer and instrument name, which
 * document a later download of the same instrument refills.
 */
#include "documenttarget.h"

#include "dataloggerdoc.h"
#include "datasetbuilder.h"

namespace qdl {

QStringList DownloadedImage::BuildInto(CDataloggerDoc& doc) const {
    return BuildDataset(doc, record, header, image, rangeFactor);
}

CDataloggerDoc* DocumentTarget::RefillTarget(const DownloadedImage& image) const {
    return m_doc && image.InstrumentName() == m_lastFilledName ? m_doc : nullptr;
}

QStringList DocumentTarget::Fill(CDataloggerDoc& doc, const DownloadedImage& image) {
    // fresh must be taken before m_doc is reassigned below.
    const bool fresh = &doc != m_doc;
    QStringList texts = image.BuildInto(doc);
    m_doc = &doc;
    m_lastFilledName = image.InstrumentName();
    if (fresh)
        doc.SetDownloadGraphDefaults();
    return texts;
}

void DocumentTarget::OnDocumentClosed(const CDataloggerDoc& doc) {
    if (m_doc == &doc)
        m_doc = nullptr;
}

} // namespace qdl

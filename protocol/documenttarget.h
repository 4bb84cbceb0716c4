// Where finished downloads go: the document the same instrument filled last is refilled;
// any other download takes a new document (in the windows, a new window whose first view
// fills it). The host owns the documents; this only remembers which one is the target.
#pragma once

#include "sessionhost.h"

#include <QString>
#include <QStringList>

namespace qdl {

class CDataloggerDoc;

class DocumentTarget {
public:
    // The document to refill with image, or nullptr when a new document must take it.
    CDataloggerDoc* RefillTarget(const DownloadedImage& image) const;
    // Builds image into doc and makes doc the target. A document that was not the target
    // gets the download's graph defaults too. Returns the segment list's texts.
    QStringList Fill(CDataloggerDoc& doc, const DownloadedImage& image);
    // A document closes: it is no longer the target.
    void OnDocumentClosed(const CDataloggerDoc& doc);
    CDataloggerDoc* Document() const { return m_doc; }

private:
    CDataloggerDoc* m_doc = nullptr; // not owned
    QString m_lastFilledName;
};

} // namespace qdl

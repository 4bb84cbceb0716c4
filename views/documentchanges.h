// What a document tells the views that show it. Each view connects to its document when it
// is made, as in Qt's MDI example, so nobody keeps a list of views to refresh.
#pragma once

#include <QObject>

namespace qdl {

class DocumentChanges : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The record, its current segment or its display settings changed: every view lays
    // itself out again and repaints.
    void changed();
    // Only the graph's working state changed (zoom, scroll, cursor, read-out): the graph
    // views redraw their pictures.
    void graphChanged();
};

} // namespace qdl

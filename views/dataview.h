// A view of one dataset in a data window's tab. The window creates the view of the
// chosen tab and hands it printing; the view hears of changes from its document.
#pragma once

#include "documentchanges.h"
#include "graphstate.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class QPrinter;

namespace qdl {

class CDataloggerDoc;

// The tabs of a data window, in their order on the strip.
enum class DataTab { Graph = 0, List = 1, Summary = 2 };

// What a view is given: the dataset and its document's graph working state. Both outlive
// the view.
struct ViewDocument {
    CDataloggerDoc* data = nullptr;
    GraphState* graph = nullptr;
    // The document's change signals, which the view connects to; without a document a
    // view shows only its own changes.
    DocumentChanges* changes = nullptr;
    // The owner's services the graph's dialogs use; each may be left empty.
    // Whether the document is the one the next finished download fills.
    std::function<bool()> isTarget{};
    // The framework's File Save of the document: the data file alone.
    std::function<void()> fileSave{};

    // The segment the document's views show.
    std::uint32_t Segment() const { return graph ? graph->m_segment : 0; }
};

class CDataView : public QWidget {
    Q_OBJECT
public:
    CDataView(ViewDocument doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
        if (m_doc.changes)
            connect(m_doc.changes, &DocumentChanges::changed, this, &CDataView::OnUpdate);
    }

    // The dataset, its current segment or its display settings changed.
    virtual void OnUpdate() { update(); }
    // Renders the view's print-out; printing, preview and PDF files share it.
    virtual void PrintTo(QPrinter& printer) = 0;

    ViewDocument Document() const { return m_doc; }

signals:
    // The view painted for the first time (the graph claims a waiting download then).
    void firstPainted();

protected:
    ViewDocument m_doc;
};

} // namespace qdl

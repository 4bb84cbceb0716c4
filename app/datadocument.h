// One open dataset of the program: the record, its graph working state, where it was
// loaded from or saved to, and the windows that show it. Its views hear of changes through
// its signals (changed, graphChanged), which they connect to themselves.
#pragma once

#include "dataloggerdoc.h"
#include "dataview.h"
#include "documentchanges.h"
#include "graphstate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace qdl {

class CTabFrame;

class DataDocument : public DocumentChanges {
    Q_OBJECT
public:
    explicit DataDocument(int untitledNumber, QObject* parent = nullptr);

    CDataloggerDoc& Data() { return m_data; }
    const CDataloggerDoc& Data() const { return m_data; }
    GraphState& Graph() { return m_graph; }
    ViewDocument ViewData() { return {&m_data, &m_graph, this, m_isTarget, m_fileSave}; }
    // The main frame's services the views reach through the document: whether it is the
    // download target, and the framework's File Save of it.
    void SetHostHooks(std::function<bool()> isTarget, std::function<void()> fileSave) {
        m_isTarget = std::move(isTarget);
        m_fileSave = std::move(fileSave);
    }

    // The file the document was loaded from or last saved to by the framework's save;
    // empty for a download.
    const QString& Path() const { return m_path; }
    void SetPath(const QString& path);
    // The file name; for a document without a file its name when it has one, otherwise
    // "Datalogger" and a number.
    QString Title() const;
    // The name a document without a file is shown by (a logger's history).
    void SetName(const QString& name);

    // The windows showing the document, in the order they were opened (for their titles
    // and the tab switch that every window of the document follows).
    QList<CTabFrame*> Frames() const;
    void AddFrame(CTabFrame* frame);
    void RemoveFrame(CTabFrame* frame);

    // Tells every view of every window that the record changed: emits changed().
    void UpdateAllViews() { emit changed(); }

    // The tab the document's windows last switched to; a new window of the program opens
    // on the oldest document's.
    DataTab ActiveTab() const { return m_activeTab; }
    void SetActiveTab(DataTab tab) { m_activeTab = tab; }

    // Neither loaded from a file nor saved: closing asks whether to save it.
    bool NeedsSavePrompt() const { return !m_data.m_openedFromFile && !m_data.m_saved; }

signals:
    void titleChanged();

private:
    CDataloggerDoc m_data;
    GraphState m_graph;
    DataTab m_activeTab = DataTab::Graph;
    QString m_path;
    QString m_name;
    int m_untitledNumber;
    QList<QPointer<CTabFrame>> m_frames;
    std::function<bool()> m_isTarget;
    std::function<void()> m_fileSave;
};

} // namespace qdl

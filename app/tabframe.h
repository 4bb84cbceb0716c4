// A data window: the tab strip "Data Graph", "Data List", "Data Summary" and the one view
// of the chosen tab on the window's document. Switching tabs replaces the view; with
// several windows on one document, the others follow one by one.
#pragma once

#include "dataview.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QTabBar;

namespace qdl {

class DataDocument;

class CTabFrame : public QWidget {
    Q_OBJECT
public:
    // closeGuard decides whether the window may close (the last window of a document asks
    // whether to save it).
    CTabFrame(DataDocument& doc, DataTab firstTab, QWidget* parent = nullptr);
    ~CTabFrame() override;

    DataDocument& Document() { return *m_doc; }
    DataTab Tab() const { return m_tab; }
    CDataView* View() const { return m_view.get(); }
    QTabBar* Strip() const { return m_strip; }

    void SetCloseGuard(std::function<bool(CTabFrame*)> guard) { m_closeGuard = std::move(guard); }

    // Creates the view of the first tab. Separate from construction so that whoever made
    // the window hears of its first view.
    void CreateFirstView();
    // Replaces the view by one of tab k and selects k on the strip.
    void SwitchView(DataTab k);
    // Print preview hides the strip while it shows.
    void SetStripVisible(bool visible);
    void LayoutView();

    static QString TabText(DataTab tab);

signals:
    // A view was created in this window; view is nullptr where its tab has no view yet.
    void viewCreated(qdl::CDataView* view, qdl::DataTab tab);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnTabChanged(int index);

    QPointer<DataDocument> m_doc; // outlives the window but for deferred deletions
    QTabBar* m_strip;
    std::unique_ptr<CDataView> m_view;
    DataTab m_tab;
    DataTab m_switchTo = DataTab::Graph;
    QBasicTimer m_switchTimer;
    std::function<bool(CTabFrame*)> m_closeGuard;
};

} // namespace qdl

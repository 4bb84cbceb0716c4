/*
 * A data window holds a tab strip and one view of its document, and it registers with the document
 * so that every window on the document can be found. A tab change on one window switches the
 * document's first window at once. A basic timer on the window that changed then walks the
 * document's other windows, one per tick, using a file-wide position. SwitchView blocks the
 * strip's signals, so a window that follows a switch does not start a switch of its own.
 */
#include "tabframe.h"

#include "datadocument.h"
#include "ids.h"
#include "tablayout.h"
#include "viewfactory.h"

#include <QCloseEvent>
#include <QTabBar>
#include <QTimerEvent>

namespace qdl {

using namespace ids::mainframe;

namespace {

// The next window to follow a tab switch, shared by all windows: the first window of the
// document switches at once, the others one per tick.
int g_switchPosition = 1;

} // namespace

CTabFrame::CTabFrame(DataDocument& doc, DataTab firstTab, QWidget* parent)
    : QWidget(parent), m_doc(&doc), m_strip(new QTabBar(this)), m_tab(firstTab) {
    setObjectName(QStringLiteral("tabFrame"));
    m_strip->setObjectName(ControlName(kCtlTabStrip).name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    m_strip->setFont(font);
    m_strip->setExpanding(false);
    m_strip->setDrawBase(true);
    for (DataTab t : {DataTab::Graph, DataTab::List, DataTab::Summary})
        m_strip->addTab(TabText(t));
    m_strip->setCurrentIndex(static_cast<int>(firstTab));
    connect(m_strip, &QTabBar::currentChanged, this, &CTabFrame::OnTabChanged);
    // The document's frame list is what OnTabChanged and timerEvent walk; the destructor and
    // closeEvent take the window out again.
    m_doc->AddFrame(this);
    setMinimumSize(200, 120);
}

CTabFrame::~CTabFrame() {
    if (m_doc)
        m_doc->RemoveFrame(this);
}

QString CTabFrame::TabText(DataTab tab) {
    switch (tab) {
    case DataTab::Graph:
        return QStringLiteral("Data Graph");
    case DataTab::List:
        return QStringLiteral("Data List");
    case DataTab::Summary:
        return QStringLiteral("Data Summary");
    }
    return {};
}

void CTabFrame::CreateFirstView() {
    SwitchView(m_tab);
}

void CTabFrame::SwitchView(DataTab k) {
    // The old view is destroyed before the new one is made, so two views never exist at once.
    m_view.reset();
    m_tab = k;
    m_view = CreateDataView(k, m_doc->ViewData(), this);
    if (m_view) {
        // The tab's caption names the view for screen readers.
        m_view->setAccessibleName(TabText(k));
        m_view->show();
        m_view->setFocus();
    }
    LayoutView();
    {
        // Without the blocker, setting the index would emit currentChanged and re-enter
        // OnTabChanged, restarting the walk over all windows.
        const QSignalBlocker block(m_strip);
        m_strip->setCurrentIndex(static_cast<int>(k));
    }
    emit viewCreated(m_view.get(), k);
}

void CTabFrame::SetStripVisible(bool visible) {
    m_strip->setVisible(visible);
    LayoutView();
}

void CTabFrame::LayoutView() {
    // A hidden strip takes no height, so the view moves up to the top of the window.
    const int stripHeight = m_strip->isHidden() ? 0 : m_strip->sizeHint().height();
    m_strip->setGeometry(0, 0, width(), stripHeight);
    if (m_view)
        m_view->setGeometry(ViewRect(DisplayAreaOf(size(), stripHeight)));
}

void CTabFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutView();
}

void CTabFrame::closeEvent(QCloseEvent* event) {
    if (m_closeGuard && !m_closeGuard(this)) {
        event->ignore();
        return;
    }
    event->accept();
    // Gone for the document now, though the widget's deletion may come later.
    if (m_doc)
        m_doc->RemoveFrame(this);
}

void CTabFrame::OnTabChanged(int index) {
    // Only the three tabs map onto DataTab; -1 (no current tab) and any other index are ignored.
    if (index < 0 || index > 2)
        return;
    const auto k = static_cast<DataTab>(index);
    m_switchTo = k;
    const QList<CTabFrame*> frames = m_doc->Frames();
    if (frames.isEmpty())
        return;
    // The document's first window switches now, which need not be this one.
    frames.front()->SwitchView(k);
    if (frames.size() > 1) {
        // The walk restarts from index 1 because index 0 has already switched.
        g_switchPosition = 1;
        m_switchTimer.start(kTabSwitchPeriodMs, this);
    }
    m_doc->SetActiveTab(k);
}

void CTabFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_switchTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    const QList<CTabFrame*> frames = m_doc->Frames();
    // Windows may close between ticks. With three windows, the first tick switches frames[1] and
    // the second switches frames[2]; position then reaches 3 and the timer stops.
    if (g_switchPosition < frames.size())
        frames[g_switchPosition]->SwitchView(m_switchTo);
    ++g_switchPosition;
    if (g_switchPosition >= frames.size()) {
        m_switchTimer.stop();
        g_switchPosition = 1;
    }
}

} // namespace qdl

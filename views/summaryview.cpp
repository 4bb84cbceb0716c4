/*
 * Shows the summary page in a scroll area and prints it. The page widget lays out the current
 * segment's summary again at scale 1 on every paint, and rebuilds its text for screen readers when
 * OnUpdate runs. The view turns the widget's one-shot first-paint callback into firstPainted.
 * Without data both painting and printing read a default-constructed document.
 */
#include "summaryview.h"

#include "dataloggerdoc.h"
#include "screensize.h"
#include "summarypage.h"
#include "tableprinting.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <functional>

namespace qdl {

namespace {

// The page on the screen: drawn at scale 1 over its whole width.
class SummaryPageWidget : public QWidget {
public:
    SummaryPageWidget(ViewDocument doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
        setObjectName(QStringLiteral("summaryPage"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
        const QSize screen = ScreenSize();
        // The scroll size: four fifths of the screen either way.
        setMinimumSize(screen.width() * 4 / 5, screen.height() * 4 / 5);
        // A screen reader reads the painted page through its name and description.
        setFocusPolicy(Qt::TabFocus);
        // The name and description exist from construction, before any paint or update.
        UpdateReadOut();
    }

    // The page's figures as lines of text, for screen readers.
    void UpdateReadOut() {
        CDataloggerDoc empty;
        const SummaryPage page = LayoutSummaryPage(m_doc.data ? *m_doc.data : empty,
                                                   m_doc.Segment(), rect(), 1.0, ScreenSize());
        QStringList lines;
        for (const SummaryLine& line : page.lines)
            lines
                << (line.label.isEmpty() ? line.text : line.label + u' ' + line.text).simplified();
        // An empty or whitespace-only title falls back to "Summary".
        setAccessibleName(page.title.simplified().isEmpty() ? QStringLiteral("Summary")
                                                            : page.title.simplified());
        setAccessibleDescription(lines.join(u'\n'));
    }

    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        CDataloggerDoc empty;
        PaintSummaryPage(painter, LayoutSummaryPage(m_doc.data ? *m_doc.data : empty,
                                                    m_doc.Segment(), rect(), 1.0, ScreenSize()));
        if (onFirstPaint) {
            // The callback is moved out and cleared before it runs, so it fires once, even if it
            // triggers another paint.
            const auto first = std::move(onFirstPaint);
            onFirstPaint = nullptr;
            first();
        }
    }

private:
    ViewDocument m_doc;
};

} // namespace

CSummaryView::CSummaryView(ViewDocument doc, QWidget* parent) : CDataView(doc, parent) {
    setObjectName(QStringLiteral("summaryView"));
    // The page starts without a parent; setWidget hands it to the scroll area, which then owns it.
    auto* page = new SummaryPageWidget(doc, nullptr);
    page->onFirstPaint = [this] { emit firstPainted(); };
    m_page = page;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("summaryScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

void CSummaryView::OnUpdate() {
    // The cast holds because the constructor only ever stores a SummaryPageWidget here.
    static_cast<SummaryPageWidget*>(m_page)->UpdateReadOut();
    // update() schedules a repaint, which lays out the page anew from the document.
    m_page->update();
}

void CSummaryView::PrintTo(QPrinter& printer) {
    if (m_doc.data)
        PrintSummary(printer, *m_doc.data, m_doc.Segment(), ScreenSize());
    else
        PrintSummary(printer, CDataloggerDoc(), 0, ScreenSize());
}

} // namespace qdl

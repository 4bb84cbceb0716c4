/*
 * Lays out a segment's summary as numbered lines and draws it. LayoutSummaryPage takes the texts
 * from MakeSegmentSummary and places the title, the label and value lines and the channel-name
 * underlines using SummaryMetrics. PaintSummaryPage draws the title in a heavy font and the rest
 * in a regular one, both sized from the metrics. Lines keep numbers rather than pixel positions,
 * and painting turns each number into a y through the same metrics.
 */
#include "summarypage.h"

#include "summarylines.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace qdl {

namespace {

QFont SummaryFont(const QString& family, int height) {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // The pixel size is at least 1, so a zero or negative height from small scaling still gives a
    // usable font.
    font.setPixelSize(std::max(1, height));
    font.setWeight(QFont::Thin);
    return font;
}

// Text placed by the top of its line, as the layout counts lines.
void DrawTop(QPainter& painter, int x, int y, const QString& text) {
    if (!text.isEmpty())
        painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

} // namespace

SummaryPage LayoutSummaryPage(const CDataloggerDoc& doc, std::uint32_t segment, QRect area,
                              double scale, QSize screen) {
    SummaryPage page;
    page.metrics = MakeSummaryMetrics(screen, scale, area.left(), area.top());
    const SegmentSummary summary = MakeSegmentSummary(doc, segment);
    page.title = summary.title;
    // Centred over the area, but never left of the labels: a narrow window shows the
    // title's start rather than losing it off the left edge.
    page.titleX =
        std::max(page.metrics.labelX,
                 page.metrics.TitleX(area.width(), static_cast<int>(summary.title.size())));
    // Without a segment to show, the page holds only the title.
    if (doc.SegmentCount() == 0 || segment >= doc.m_segments.size())
        return page;

    int line = 0;
    const auto add = [&](const QString& label, const QString& text) {
        // The increment comes first, so the first line is number 1 and each call takes the next
        // number.
        page.lines.push_back({++line, label, text, std::nullopt});
    };
    add(QStringLiteral("Sampling rate:"), summary.samplingRate);
    add(QStringLiteral("Samples:"), summary.samples);
    add(QStringLiteral("Start Time:"), summary.startTime);
    add(QStringLiteral("End Time:"), summary.endTime);
    add(QStringLiteral("Log Time:"), summary.logTime);
    ++line; // an empty line before the channels
    const SummaryMetrics& m = page.metrics;
    for (const SummaryChannel& c : summary.channels) {
        add(c.label, c.name);
        // line is now the channel's label line just added. The underline sits under its name and
        // ends where the name's characters end.
        const int y = m.LineY(line) + m.UnderlineDy();
        page.lines.back().underline =
            QLine(m.labelX, y, m.UnderlineEnd(static_cast<int>(c.name.size())), y);
        add(QStringLiteral("Maximum:"), c.maximum);
        add(QStringLiteral("Minimum:"), c.minimum);
        add(QStringLiteral("Average:"), c.average);
        // Alarm lines are added only when the text is not empty, so a channel without alarms takes
        // fewer lines and the next channel moves up.
        if (!c.highAlarm.isEmpty())
            add(QStringLiteral("High Alarm:"), c.highAlarm);
        if (!c.lowAlarm.isEmpty())
            add(QStringLiteral("Low Alarm:"), c.lowAlarm);
    }
    return page;
}

void PaintSummaryPage(QPainter& painter, const SummaryPage& page) {
    const SummaryMetrics& m = page.metrics;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(SummaryFont(QStringLiteral("Arial Black"), m.fontHeight));
    DrawTop(painter, page.titleX, m.top, page.title);
    painter.setFont(SummaryFont(QStringLiteral("Arial"), m.fontHeight));
    for (const SummaryLine& line : page.lines) {
        const int y = m.LineY(line.line);
        DrawTop(painter, m.labelX, y, line.label);
        DrawTop(painter, m.valueX, y, line.text);
        if (line.underline)
            painter.drawLine(*line.underline);
    }
    painter.restore();
}

} // namespace qdl

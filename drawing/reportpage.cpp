/*
 * Builds the recording report in two passes. First a Layout measures every text with fonts on the
 * target device. It places titles, heading fields, a graph box, the channel table and the notes on
 * pages, and breaks to a new page where the next row or note line would reach the footer room.
 * PaintReport then replays those items page by page. It draws each graph only at that point, from
 * a fresh graph state, and adds a "Page n of m" footer once the page count is known.
 * WriteReportPdf sets up an A4 PDF for PaintReport, and SaveReportPdf renders into memory before
 * passing the bytes to an atomic file.
 */
#include "reportpage.h"

#include "atomicfile.h"
#include "channelevaluation.h"
#include "graphpainter.h"
#include "graphstate.h"
#include "reporttexts.h"
#include "writefailure.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <vector>

namespace qdl {

namespace {

// The graph is drawn as the graph tab draws a window of this client size, scaled to the
// page's width.
constexpr int kGraphWidth = 1000;
// With 1000 by 700 the graph keeps a height of 0.7 times its width on the page: a 500-unit wide
// area gets a 350-unit high graph.
constexpr int kGraphHeight = 700;

// Page geometry in points (the PDF is written at 72 dots per inch).
constexpr double kMarginMm = 15;
// kTitleSize, kTextSize, kSmallSize and kMinTableSize are font point sizes. kFieldPitch,
// kNotePitch, kFooterRoom and kCellPad are distances in device units.
constexpr double kTitleSize = 15;
constexpr double kTextSize = 9;
constexpr double kSmallSize = 7.5;
constexpr double kMinTableSize = 6;
constexpr double kFieldPitch = 13;
constexpr double kNotePitch = 10;
constexpr double kFooterRoom = 18;
constexpr double kCellPad = 6;

// Title and Bold both select a bold weight, and Text and Small the normal one. A role only sets
// the weight; the size travels separately in each Item.
enum class Role { Title, Text, Bold, Small };

QFont ReportFont(Role role, double size) {
    QFont f;
    // Several sans-serif families are tried in order, so the report keeps a similar face where the
    // first is not installed.
    f.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
    // Without shaping: no ligatures, so "Off" stays three letters for search and copy.
    f.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    f.setPointSizeF(size);
    f.setWeight(role == Role::Title || role == Role::Bold ? QFont::Bold : QFont::Normal);
    return f;
}

// One item type serves all three kinds. A text uses at, text, role and size; a line uses only
// line; a graph uses rect and segment. Graphs are stored by segment and drawn only at paint time.
struct Item {
    enum class Kind { Text, Line, Graph };
    Kind kind = Kind::Text;
    QPointF at; // a text's baseline start
    QString text;
    Role role = Role::Text;
    double size = kTextSize;
    QLineF line;
    QRectF rect; // the graph's place
    std::uint32_t segment = 0;
};

using Page = std::vector<Item>;

struct TableRow {
    QString label;
    std::vector<QString> cells;
    bool header = false;
    bool ruleAbove = false;
};

// Each row is a label plus one cell per channel, in channel order. ruleAbove marks the first row
// of a group. The mean kinetic temperature row appears only when some channel is a temperature,
// and the nine alarm rows only when some channel has an alarm. Other channels then show whatever
// their ReportChannelTexts hold in those fields.
std::vector<TableRow> MakeTable(const std::vector<ReportChannelTexts>& channels,
                                bool anyTemperature, bool anyAlarm) {
    std::vector<TableRow> rows;
    // field is a pointer to a QString member, so this one lambda fills any row by reading that
    // member from each channel.
    const auto row = [&](const char* label, QString ReportChannelTexts::*field, bool ruleAbove) {
        TableRow r{QString::fromLatin1(label), {}, false, ruleAbove};
        for (const ReportChannelTexts& c : channels)
            r.cells.push_back(c.*field);
        rows.push_back(std::move(r));
    };
    TableRow header{QStringLiteral("Channel"), {}, true, false};
    for (std::size_t c = 0; c < channels.size(); ++c)
        header.cells.push_back(QStringLiteral("%1: %2").arg(c + 1).arg(channels[c].name));
    rows.push_back(std::move(header));
    row("Unit", &ReportChannelTexts::unit, true);
    row("Maximum", &ReportChannelTexts::maximum, false);
    row("   at", &ReportChannelTexts::maximumTime, false);
    row("Minimum", &ReportChannelTexts::minimum, false);
    row("   at", &ReportChannelTexts::minimumTime, false);
    row("Average", &ReportChannelTexts::average, false);
    if (anyTemperature)
        row("Mean kinetic temperature", &ReportChannelTexts::meanKinetic, false);
    if (anyAlarm) {
        row("High alarm", &ReportChannelTexts::highAlarm, true);
        row("Low alarm", &ReportChannelTexts::lowAlarm, false);
        row("Time above high alarm", &ReportChannelTexts::timeAbove, false);
        row("Time below low alarm", &ReportChannelTexts::timeBelow, false);
        row("Excursions", &ReportChannelTexts::excursions, false);
        row("Longest excursion", &ReportChannelTexts::longest, false);
        row("   from", &ReportChannelTexts::longestStart, false);
        row("   to", &ReportChannelTexts::longestEnd, false);
        row("Result", &ReportChannelTexts::result, true);
    }
    return rows;
}

// Lays out pages in an area of the given size, the top left corner at (0, 0).
class Layout {
public:
    // Fonts are measured against device, so widths and ascents match what the painter later draws
    // on it. area is given in that device's units.
    Layout(const QPaintDevice* device, QSizeF area) : m_device(device), m_area(area) {}

    void Segment(const CDataloggerDoc& doc, std::uint32_t s, const ReportOptions& options);
    std::vector<Page> Take() { return std::move(m_pages); }

private:
    // This is the lowest y content may reach. kFooterRoom stays free for the footer, which
    // PaintFooter draws at the area's bottom.
    double Bottom() const { return m_area.height() - kFooterRoom; }
    void NewPage() {
        m_pages.emplace_back();
        m_y = 0;
    }
    // Starts a new page unless height more fits on this one.
    void Room(double height) {
        if (m_y + height > Bottom())
            NewPage();
    }
    QFontMetricsF Metrics(Role role, double size) const {
        return QFontMetricsF(ReportFont(role, size), m_device);
    }
    void Text(double x, double top, const QString& text, Role role, double size) {
        if (text.isEmpty())
            return;
        Item item;
        // top is the top of the line; adding the ascent gives the baseline that Item::at and
        // drawText use. Empty texts add no item.
        item.at = QPointF(x, top + Metrics(role, size).ascent());
        item.text = text;
        item.role = role;
        item.size = size;
        m_pages.back().push_back(std::move(item));
    }
    void Line(double x0, double x1, double y) {
        Item item;
        item.kind = Item::Kind::Line;
        item.line = QLineF(x0, y, x1, y);
        m_pages.back().push_back(std::move(item));
    }
    void Table(const std::vector<TableRow>& rows);
    void Notes(const std::vector<QString>& notes);

    const QPaintDevice* m_device;
    QSizeF m_area;
    std::vector<Page> m_pages;
    double m_y = 0;
};

void Layout::Segment(const CDataloggerDoc& doc, std::uint32_t s, const ReportOptions& options) {
    // Every segment starts on a fresh page at y 0, even when the previous segment left room.
    NewPage();
    const double width = m_area.width();
    const ReportHeading heading = MakeReportHeading(doc, s, options.madeAt);
    Text(0, m_y, heading.title, Role::Title, kTitleSize);
    m_y += Metrics(Role::Title, kTitleSize).height() + 6;

    // The heading's fields in two columns, labels aligned.
    const std::size_t half = (heading.fields.size() + 1) / 2;
    // half is rounded up. With 5 fields, fields 0 to 2 go in the left column and 3 and 4 in the
    // right, at rows 0 and 1. labelWidth is the widest bold label of both columns, so all values
    // start at the same offset.
    double labelWidth = 0;
    for (const auto& [label, value] : heading.fields)
        labelWidth = std::max(labelWidth, Metrics(Role::Bold, kTextSize).horizontalAdvance(label));
    for (std::size_t i = 0; i < heading.fields.size(); ++i) {
        const double x = i < half ? 0 : width / 2;
        const double top = m_y + static_cast<double>(i % half) * kFieldPitch;
        Text(x, top, heading.fields[i].first, Role::Bold, kTextSize);
        Text(x + labelWidth + kCellPad, top, heading.fields[i].second, Role::Text, kTextSize);
    }
    // The block is as high as the longer left column (half rows), plus an 8-unit gap.
    m_y += static_cast<double>(half) * kFieldPitch + 8;

    Item graph;
    graph.kind = Item::Kind::Graph;
    // The graph spans the full width, with a height kept in the 700:1000 proportion.
    graph.rect = QRectF(0, m_y, width, width * kGraphHeight / kGraphWidth);
    graph.segment = s;
    m_pages.back().push_back(graph);
    m_y = graph.rect.bottom() + 12;

    // With an activation energy given, its ratio comes from ActivationOverR. Otherwise the default
    // ratio is passed to every channel's evaluation.
    const double energyOverR = options.activationEnergy ? ActivationOverR(*options.activationEnergy)
                                                        : kDefaultActivationOverR;
    std::vector<ReportChannelTexts> channels;
    bool anyTemperature = false;
    bool anyAlarm = false;
    // At most kRecordChannels channels are evaluated. anyTemperature and anyAlarm collect over all
    // of them and decide which table rows and notes appear.
    for (int c = 0; c < std::min(doc.ChannelCount(), kRecordChannels); ++c) {
        const ChannelEvaluation e = EvaluateChannel(doc, s, c, energyOverR);
        anyTemperature = anyTemperature || e.temperature;
        anyAlarm = anyAlarm || e.alarm.has_value();
        channels.push_back(MakeReportChannelTexts(doc, s, c, e));
    }
    // Table is called only with at least one channel, since it splits the width among the channel
    // columns.
    if (!channels.empty())
        Table(MakeTable(channels, anyTemperature, anyAlarm));
    Notes(ReportNotes(options.activationEnergy, anyTemperature, anyAlarm));
}

void Layout::Table(const std::vector<TableRow>& rows) {
    const double width = m_area.width();
    const std::size_t columns = rows.front().cells.size();
    // One size for the whole table, as large as lets the labels and the widest cell of
    // every channel fit side by side.
    const auto widths = [&](double size, double& label, double& cell) {
        label = 0;
        cell = 0;
        for (const TableRow& r : rows) {
            const Role role = r.header ? Role::Bold : Role::Text;
            label = std::max(label, Metrics(role, size).horizontalAdvance(r.label));
            for (const QString& text : r.cells)
                cell = std::max(cell, Metrics(role, size).horizontalAdvance(text));
        }
        label += kCellPad;
        cell += kCellPad;
    };
    double labelWidth = 0;
    double cellWidth = 0;
    widths(kTextSize, labelWidth, cellWidth);
    double size = kTextSize;
    const double needed = labelWidth + static_cast<double>(columns) * cellWidth;
    // When the table is too wide, the size shrinks in proportion and everything is measured again.
    // For example, 600 needed on a width of 500 gives 9 × 500 / 600 = 7.5 points. The size never
    // goes below kMinTableSize.
    if (needed > width) {
        size = std::max(kMinTableSize, kTextSize * width / needed);
        widths(size, labelWidth, cellWidth);
    }
    // The width left after the labels is shared evenly, so columns can be wider than their widest
    // cell.
    const double column = (width - labelWidth) / static_cast<double>(columns);
    const double pitch = Metrics(Role::Text, size).height() + 2;

    const auto line = [&](const TableRow& r) {
        const Role role = r.header ? Role::Bold : Role::Text;
        Text(0, m_y, r.label, role, size);
        for (std::size_t c = 0; c < columns; ++c)
            Text(labelWidth + static_cast<double>(c) * column, m_y, r.cells[c], role, size);
        m_y += pitch;
    };
    // The header row is placed without a page check. Each later row first checks that one pitch
    // still fits above Bottom.
    line(rows.front());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (m_y + pitch > Bottom()) {
            // The table goes on on the next page under its header again.
            NewPage();
            line(rows.front());
        }
        if (rows[i].ruleAbove)
            Line(0, width, m_y - 1);
        line(rows[i]);
    }
    // A closing rule goes under the last row, followed by an 8-unit gap before the notes.
    Line(0, width, m_y - 1);
    m_y += 8;
}

void Layout::Notes(const std::vector<QString>& notes) {
    // Each note is split on single spaces. Words are added while the line stays within the width,
    // and a line is flushed when the next word would overflow. Room before each flushed line moves
    // to a new page when the line no longer fits.
    for (const QString& note : notes) {
        // Word-wrapped to the page's width by hand, so each line is placed text.
        const QFontMetricsF m = Metrics(Role::Small, kSmallSize);
        QString line;
        const auto flush = [&] {
            Room(kNotePitch);
            Text(0, m_y, line, Role::Small, kSmallSize);
            m_y += kNotePitch;
            line.clear();
        };
        for (const QString& word : note.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            // The !line.isEmpty() test keeps a word on an empty line even when that word alone is
            // wider than the area.
            if (!line.isEmpty() && m.horizontalAdvance(candidate) > m_area.width())
                flush();
            line = line.isEmpty() ? word : line + u' ' + word;
        }
        if (!line.isEmpty())
            flush();
    }
}

void PaintGraphAt(QPainter& painter, const QRectF& rect, const CDataloggerDoc& doc,
                  std::uint32_t segment) {
    // The report's own graph state: drawing it leaves the windows' views as they were.
    GraphState state;
    // The segment is set before ResetForSegment, which receives only the document.
    state.m_segment = segment;
    state.ResetForSegment(doc);
    painter.save();
    painter.translate(rect.topLeft());
    // This maps the graph's 1000 by 700 coordinates onto rect: on a 500 by 350 rect both scales
    // are 0.5.
    painter.scale(rect.width() / kGraphWidth, rect.height() / kGraphHeight);
    const QSize client(kGraphWidth, kGraphHeight);
    // A window or a picture ends at its client area; on a page, lines running far off the
    // plot (an open thermocouple's -300) would cross the text below.
    painter.setClipRect(QRect(QPoint(0, 0), client));
    // When PaintGraph returns false, the graph's box is filled with the button face colour
    // instead.
    if (!graph::PaintGraph(painter, client, doc, state, graph::ButtonFaceColour()))
        painter.fillRect(QRect(QPoint(0, 0), client), graph::ButtonFaceColour());
    painter.restore();
}

void PaintFooter(QPainter& painter, QSizeF area, const QString& left, int page, int pages) {
    const QFont font = ReportFont(Role::Small, kSmallSize);
    painter.setFont(font);
    const QFontMetricsF m(font, painter.device());
    // The baseline sits one descent above the area's bottom, so descenders end at the bottom edge,
    // inside the room Bottom keeps free.
    const double baseline = area.height() - m.descent();
    painter.drawText(QPointF(0, baseline), left);
    const QString right = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
    // The page number is right-aligned by starting it its own width left of the area's right edge.
    painter.drawText(QPointF(area.width() - m.horizontalAdvance(right), baseline), right);
}

} // namespace

bool PaintReport(QPagedPaintDevice& device, const CDataloggerDoc& doc,
                 const ReportOptions& options) {
    // A chosen segment that is out of range gives no segments. It then gets the single title page
    // below, as a dataset without segments does.
    std::vector<std::uint32_t> segments;
    const auto count = static_cast<std::uint32_t>(doc.m_segments.size());
    if (options.segment) {
        if (*options.segment < count)
            segments.push_back(*options.segment);
    } else {
        for (std::uint32_t s = 0; s < count; ++s)
            segments.push_back(s);
    }

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Layout and painting both use the device's width and height as the area, so positions from
    // (0, 0) start at the painter's origin.
    const QSizeF area(device.width(), device.height());
    Layout layout(&device, area);
    for (const std::uint32_t s : segments)
        layout.Segment(doc, s, options);
    std::vector<Page> pages = layout.Take();
    // A dataset without a segment still gets a page naming it.
    if (pages.empty()) {
        Item title;
        title.at = QPointF(0, QFontMetricsF(ReportFont(Role::Title, kTitleSize), &device).ascent());
        title.text = doc.m_instrumentName + QStringLiteral(" REPORT");
        title.role = Role::Title;
        title.size = kTitleSize;
        pages.push_back({title});
    }

    const QString footer = doc.m_instrumentName + QStringLiteral(" REPORT");
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // newPage comes before every page but the first, because begin already opened the first
        // one. A failed newPage ends the report with false.
        if (p > 0 && !device.newPage())
            return false;
        for (const Item& item : pages[p]) {
            switch (item.kind) {
            case Item::Kind::Text:
                // Font and pen are set for each text, because line items leave a 0.5-wide pen
                // behind.
                painter.setFont(ReportFont(item.role, item.size));
                painter.setPen(Qt::black);
                painter.drawText(item.at, item.text);
                break;
            case Item::Kind::Line:
                painter.setPen(QPen(Qt::black, 0.5));
                painter.drawLine(item.line);
                break;
            case Item::Kind::Graph:
                PaintGraphAt(painter, item.rect, doc, item.segment);
                break;
            }
        }
        // The pen goes back to black before the footer, whatever the page's last item set.
        painter.setPen(Qt::black);
        PaintFooter(painter, area, footer, static_cast<int>(p + 1), static_cast<int>(pages.size()));
    }
    // The result is end's own success, so a device that fails while finishing still gives false.
    return painter.end();
}

bool WriteReportPdf(QIODevice& out, const CDataloggerDoc& doc, const ReportOptions& options) {
    QPdfWriter pdf(&out);
    pdf.setResolution(72); // one unit is one point
    // A4 portrait with 15 mm margins on all sides. Fonts in points map to the same units as the
    // layout distances at this resolution.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                  QPageLayout::Millimeter));
    pdf.setTitle(doc.m_instrumentName + QStringLiteral(" REPORT"));
    pdf.setCreator(QStringLiteral("Quorvane Datalogger"));
    return PaintReport(pdf, doc, options);
}

FileResult SaveReportPdf(const FilePath& path, const CDataloggerDoc& doc,
                         const ReportOptions& options) {
    // The whole PDF is rendered into memory first, so nothing touches path when drawing fails.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!WriteReportPdf(pdf, doc, options))
        return CannotWrite(path.shown, QStringLiteral("the report could not be drawn"));
    // Open, Write and Commit run in this order, each only after the one before succeeded. The
    // first failure's result is returned.
    AtomicFile file(path);
    FileResult written = file.Open();
    if (written.ok)
        written = file.Write(pdf.data());
    if (written.ok)
        written = file.Commit();
    return written;
}

} // namespace qdl

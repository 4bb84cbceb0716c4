// The summary page of a segment: where each text and underline goes, and the one drawing
// routine that the screen, the print preview, the printer and PDF files share.
#pragma once

#include "dataloggerdoc.h"
#include "tablegeometry.h"

#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace qdl {

struct SummaryLine {
    int line = 0; // 1-based line number below the title
    QString label;
    QString text;
    std::optional<QLine> underline;
};

struct SummaryPage {
    SummaryMetrics metrics;
    int titleX = 0;
    QString title;
    std::vector<SummaryLine> lines; // empty when the document has no segment
};

// The page of one segment of the document, drawn in area at scale S.
SummaryPage LayoutSummaryPage(const CDataloggerDoc& doc, std::uint32_t segment, QRect area,
                              double scale, QSize screen);

void PaintSummaryPage(QPainter& painter, const SummaryPage& page);

} // namespace qdl

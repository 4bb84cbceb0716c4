// The report of a recording: per segment a page (more when the table needs them) with a
// heading, the segment's graph as the graph tab draws it, and a table of each channel's
// figures and alarm evaluation. One painter for the command line and the window; the
// text stays text in a PDF.
#pragma once

#include "datafile.h"
#include "dataloggerdoc.h"
#include "filepath.h"
#include "localtime.h"

#include <cstdint>
#include <optional>

class QIODevice;
class QPagedPaintDevice;

namespace qdl {

struct ReportOptions {
    std::optional<std::uint32_t> segment;   // only this one (0-based); else every segment
    std::optional<double> activationEnergy; // kJ/mol; else dH/R = 10000 K
    DateTime madeAt;
};

// The report on a paged device set up for A4 portrait. False when painting could not start
// or finish.
bool PaintReport(QPagedPaintDevice& device, const CDataloggerDoc& doc,
                 const ReportOptions& options);

// The report as an A4 portrait PDF written to out.
bool WriteReportPdf(QIODevice& out, const CDataloggerDoc& doc, const ReportOptions& options);

// The report saved at path: made in memory (the PDF writer ignores short writes), then
// written beside the target and renamed over it once complete and on disk, so a full disk
// leaves an older file as it was. The failure carries the system's reason.
FileResult SaveReportPdf(const FilePath& path, const CDataloggerDoc& doc,
                         const ReportOptions& options);

} // namespace qdl

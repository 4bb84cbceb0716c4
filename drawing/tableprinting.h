// Printing the summary and the data list on any paged device: the views' printer and print
// preview, and the command line's PDF writer.
#pragma once

#include "dataloggerdoc.h"
#include "listcells.h"
#include "localtime.h"

#include <QSize>
#include <QStringList>

class QPagedPaintDevice;

namespace qdl {

// A segment's summary on one page, scaled by printable height / screen height.
// False when the printer cannot be started (for instance an output file not writable).
bool PrintSummary(QPagedPaintDevice& printer, const CDataloggerDoc& doc, std::uint32_t segment,
                  QSize screen);

// The list's rows, 75 to a page, with the given column headers and the date in the footer.
// The printer's page range is kept when one was chosen.
bool PrintList(QPagedPaintDevice& printer, const ListCells& cells, const QStringList& headers,
               const DateTime& today);

} // namespace qdl

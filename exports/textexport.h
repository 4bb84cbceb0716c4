// The spreadsheet text export written beside every data file (".xls"): UTF-16LE without a
// byte-order mark, tab-separated, CR LF; per segment a SUMMARY and a Data List whose rows
// stand in column blocks of 60000 samples, at most five blocks.
#pragma once

#include "datafile.h"

class QIODevice;

namespace qdl {

inline constexpr std::uint32_t kExportBlockRows = 60000;
inline constexpr std::uint32_t kExportMaxBlocks = 5;

FileResult WriteTextExport(const CDataloggerDoc& doc, QIODevice& out);

} // namespace qdl

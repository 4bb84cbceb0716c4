// The texts of the data list: the column headers and each cell of a segment's rows, made
// from the dataset when asked. Nothing per row is kept, and a row's time is found without
// walking the segments, so a cell costs the same in any row of any segment.
#pragma once

#include "dataloggerdoc.h"
#include "sampleclock.h"
#include "valuetext.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace qdl {

// "No.   ", "Time           " and name(unit in use) of each channel.
QStringList ListHeaders(const CDataloggerDoc& doc);

class ListCells {
public:
    // The rows of one segment; none when the segment or its samples are missing.
    ListCells(const CDataloggerDoc& doc, std::uint32_t segment);

    std::uint32_t RowCount() const { return m_rows; }
    int ColumnCount() const { return 2 + m_channels; }
    // Column 0 the number within the segment, 1 the time, 2 + c channel c in its unit in use.
    QString Text(std::uint32_t row, int column) const;
    // Room WriteRow needs.
    static constexpr std::size_t kRowTextMax = 64 + kRecordChannels * (ValueText::kMaxLength + 1);
    // The row's cells as Text gives them, separated by tabs and without the time's leading
    // blank, into out (ASCII, kRowTextMax chars); returns the length. For copying many rows
    // without a string per cell.
    std::size_t WriteRow(std::uint32_t row, char* out) const;

private:
    const CDataloggerDoc& m_doc;
    std::uint64_t m_first = 0;
    std::uint32_t m_rows = 0;
    int m_channels = 0;
    int m_dateFormat = 0;
    std::vector<ValueText> m_values;
    mutable SampleClock m_clock; // caches the UTC offset of the hour last asked for
};

} // namespace qdl

/*
 * Builds the sample list's cells for one segment. ListHeaders names the columns, and the
 * constructor counts the rows the stored values really cover. Text and WriteRow produce one cell
 * or one tab-separated row from the sample number, the segment clock's time and one formatter per
 * channel. Both check each value index against the values again, since these may have been
 * replaced after counting.
 */
#include "listcells.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace qdl {

QStringList ListHeaders(const CDataloggerDoc& doc) {
    QStringList headers{QStringLiteral("No.   "), QStringLiteral("Time           ")};
    // Negative counts give no channel columns, and the names stop at kRecordChannels.
    const int channels = std::clamp(doc.ChannelCount(), 0, kRecordChannels);
    for (int c = 0; c < channels; ++c)
        headers << doc.m_channelName[c] + u'(' + doc.UnitInUse(c) + u')';
    return headers;
}

ListCells::ListCells(const CDataloggerDoc& doc, std::uint32_t segment)
    : m_doc(doc), m_clock(doc, segment) {
    m_channels = std::clamp(doc.ChannelCount(), 0, kRecordChannels);
    m_dateFormat = doc.m_header.dateFormat();
    for (int c = 0; c < m_channels; ++c)
        m_values.emplace_back(doc, c);
    if (segment >= doc.m_segments.size() || doc.m_values.empty())
        return;
    m_first = doc.SegmentFirst(segment);
    // Rows only as far as the samples reach, whatever the counts claim.
    const std::uint64_t stored =
        m_channels > 0 ? doc.m_values.size() / static_cast<std::size_t>(doc.ChannelCount()) : 0;
    const std::uint64_t end =
        std::min<std::uint64_t>(m_first + doc.m_segments[segment].sampleCount, stored);
    m_rows = end > m_first ? static_cast<std::uint32_t>(end - m_first) : 0;
}

QString ListCells::Text(std::uint32_t row, int column) const {
    if (row >= m_rows || column < 0 || column >= ColumnCount())
        return {};
    if (column == 0)
        return QString::number(row + 1);
    char text[ValueText::kMaxLength + 32];
    if (column == 1)
        return QString::fromLatin1(
            text, static_cast<qsizetype>(WriteTimeText(m_clock.At(row), m_dateFormat, text)));
    const int c = column - 2;
    // The samples may have been replaced since the rows were counted (a download refilling
    // the document before the views are told): never read past them.
    const std::size_t stride = static_cast<std::size_t>(std::max(m_doc.ChannelCount(), 1));
    const std::size_t at = static_cast<std::size_t>(m_first + row) * stride + c;
    if (at >= m_doc.m_values.size())
        return {};
    const std::size_t n = m_values[c].Format(m_doc.m_values[at], text);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

std::size_t ListCells::WriteRow(std::uint32_t row, char* out) const {
    if (row >= m_rows)
        return 0;
    char* p = out;
    // The number gets at most 16 characters, room for any 32-bit count.
    p = std::to_chars(p, out + 16, row + 1).ptr;
    *p++ = '\t';
    char time[64];
    const std::size_t n = WriteTimeText(m_clock.At(row), m_dateFormat, time);
    std::size_t from = 0;
    // Leading spaces of the time text are dropped from the copied row.
    while (from < n && time[from] == ' ')
        ++from;
    std::memcpy(p, time + from, n - from);
    p += n - from;
    const std::size_t stride = static_cast<std::size_t>(std::max(m_doc.ChannelCount(), 1));
    for (int c = 0; c < m_channels; ++c) {
        *p++ = '\t';
        const std::size_t at = static_cast<std::size_t>(m_first + row) * stride + c;
        // A missing value leaves an empty field between tabs.
        if (at < m_doc.m_values.size())
            p += m_values[c].Format(m_doc.m_values[at], p);
    }
    // Returns the length written; nothing terminates the text.
    return static_cast<std::size_t>(p - out);
}

} // namespace qdl

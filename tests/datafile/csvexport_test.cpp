/*
 * Checks the CSV export by writing a sample record into an in-memory buffer and comparing the text
 * row by row, and checks the field-quoting helper on its own. CsvLines is the bridge between the
 * two: it runs the export and hands back the rows, so each test compares plain strings.
 */
#include "csvexport.h"
#include "sampledoc.h"

#include <QBuffer>
#include <QStringList>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

QStringList CsvLines(const CDataloggerDoc& doc) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // WriteCsvExport writes to any open QIODevice, so the buffer is opened for writing before the
    // call.
    EXPECT_TRUE(WriteCsvExport(doc, buffer).ok);
    QStringList lines = QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"));
    // Every row ends in CRLF, so the split leaves one empty string after the last row. It is
    // checked here and dropped, which lets callers count only real rows.
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    return lines;
}

TEST(CsvExport, HeaderAndRowsOfEverySegment) {
    CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_7"), 2,
                {{2, 30, {2015, 3, 1, 11, 40, 0}}, {2, 3600, {2015, 3, 29, 1, 0, 0}}});
    doc.m_channelName[1] = QStringLiteral("Probe \"B\", outside");
    doc.m_unitIndex[0] = 1;     // °F
    doc.Value(1, 1) = -3276.8f; // shown as "----"
    const QStringList lines = CsvLines(doc);
    // One header row, then two rows for each of the two segments.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("Segment,No.,Time,T1 (\u00B0F),\"Probe \"\"B\"\", outside (\u00B0C)\""));
    // 20.3 °C is 68.54 °F; the day-light saving change falls between the last two rows.
    EXPECT_EQ(lines[1], QStringLiteral("1,1,2015-03-01T11:40:00,68.54,30.3"));
    // The reading marked "----" becomes an empty field in CSV, not the dashes.
    EXPECT_EQ(lines[2], QStringLiteral("1,2,2015-03-01T11:40:30,69.8,"));
    EXPECT_EQ(lines[3], QStringLiteral("2,1,2015-03-29T01:00:00,71.06,31.7"));
    EXPECT_EQ(lines[4], QStringLiteral("2,2,2015-03-29T03:00:00,72.32,32.4"));
}

TEST(CsvExport, FieldsQuotedOnlyWhereNeeded) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"T1", "T1"},
                 {"a,b", "\"a,b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"x\ny", "\"x\ny\""}};
    // Only a comma, a double quote or a line break triggers quoting, and quotes inside a field are
    // doubled.
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

} // namespace
} // namespace qdl::testing

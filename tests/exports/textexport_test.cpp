/*
 * Tests WriteTextExport, which writes a document into a QIODevice as UTF-16LE text with CR LF line
 * ends: per segment a title, a summary with each channel's statistics and alarm values, then a
 * tab-separated data list. ExportBytes keeps the raw bytes for encoding checks, ExportLines
 * decodes and splits them for layout checks. The cases cover one small dataset byte for byte, long
 * segments folded into column groups, several segments, alarm lines and an empty document.
 */
#include "sampledoc.h"
#include "statistictexts.h"
#include "textexport.h"

#include <QBuffer>
#include <QStringList>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

QByteArray ExportBytes(const CDataloggerDoc& doc) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const FileResult r = WriteTextExport(doc, buffer);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return buffer.data();
}

QStringList ExportLines(const CDataloggerDoc& doc) {
    // Splitting after the final CR LF leaves one empty string, which is checked and dropped.
    QStringList lines = FromUtf16Le(ExportBytes(doc)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()); // every line ends with CR LF
    lines.removeLast();
    return lines;
}

// A group is No., Time and one field per channel, each followed by a tab: with 2 channels, 12 tabs
// make 3 groups.
qsizetype GroupsIn(const QString& row, int channels) {
    return row.count(u'\t') / (2 + channels);
}

TEST(TextExport, SmallDatasetExactly) {
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("590B_42"), 2, {{2, 10}});
    // Two samples 10 s apart: Log Time is 20 seconds, count times rate, not the 10 s from start to
    // end; Average 20.65 is (20.30 + 21.00) / 2. Channel 0 shows only a high alarm, channel 1
    // both.
    const QString expected =
        QStringLiteral("590B_42 Data File\r\n"
                       "\r\n"
                       "SUMMARY\r\n"
                       "-------\r\n"
                       "Sampling rate:10 second\r\n"
                       "Samples:2\r\n"
                       "Start Time: 15-03-12 14:05:33\r\n"
                       "End Time: 15-03-12 14:05:43\r\n"
                       "Log Time:0Day 0Hour 0Minute 20Second\r\n"
                       "Channel 0:Air Temperature\r\n"
                       "Maximum:21.00\u00B0C @  15-03-12 14:05:43\r\n"
                       "Minimum:20.30\u00B0C @  15-03-12 14:05:33\r\n"
                       "Average:20.65\u00B0C\r\n"
                       "High Alarm Value:40.0 \u00B0C\r\n"
                       "Channel 1:Relative Humidity\r\n"
                       "Maximum:31.00%RH @  15-03-12 14:05:43\r\n"
                       "Minimum:30.30%RH @  15-03-12 14:05:33\r\n"
                       "Average:30.65%RH\r\n"
                       "High Alarm Value:41.0 %RH\r\n"
                       "Low Alarm Value:11.0 %RH\r\n"
                       "Data List\r\n"
                       "-------\r\n"
                       "No.\tTime\tAir Temperature(\u00B0C)\tRelative Humidity(%RH)\t\r\n"
                       "1\t 15-03-12 14:05:33\t 20.30\t 30.30\t\r\n"
                       "2\t 15-03-12 14:05:43\t 21.00\t 31.00\t\r\n");
    const QByteArray bytes = ExportBytes(doc);
    EXPECT_EQ(FromUtf16Le(bytes), expected);
    // UTF-16LE without a byte-order mark.
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(4), QByteArray("5\0"
                                        "9\0",
                                        4));
    // Two bytes for each UTF-16 code unit, so no mark precedes the text.
    EXPECT_EQ(bytes.size(), 2 * expected.size());
}

TEST(TextExport, TwoAndAHalfBlocksStandInThreeColumnGroups) {
    // 150000 samples are two and a half blocks of 60000 rows: rows 1 to 30000 carry samples n, n +
    // 60000 and n + 120000, rows 30001 to 60000 only the first two.
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("590B_1"), 2, {{150000, 2}});
    const QStringList lines = ExportLines(doc);
    const qsizetype list = lines.indexOf(QStringLiteral("Data List"));
    ASSERT_GT(list, 0);
    const QString group =
        QStringLiteral("No.\tTime\tAir Temperature(\u00B0C)\tRelative Humidity(%RH)\t");
    EXPECT_EQ(lines[list + 2], group + group + group);
    // After "Data List" come the dashes, the header and then exactly 60000 rows.
    ASSERT_EQ(lines.size(), list + 3 + 60000);
    const QString* rows = &lines[list + 3];
    struct Case {
        int row;
        qsizetype groups;
    };
    for (const Case c : {Case{1, 3}, Case{30000, 3}, Case{30001, 2}, Case{60000, 2}})
        EXPECT_EQ(GroupsIn(rows[c.row - 1], 2), c.groups) << c.row;

    // Row 2, second group: sample 60002 of the segment.
    const QStringList fields = rows[1].split(u'\t');
    // Fields 4 to 7 are the second group of row 2: zero-based sample 1 + 60000 = 60001, numbered
    // 60002.
    EXPECT_EQ(fields[4], QStringLiteral("60002"));
    EXPECT_EQ(fields[5], SampleTimeText(doc, 60001));
    EXPECT_EQ(fields[6], u' ' + doc.FormatValue(doc.Value(60001, 0), doc.UnitInUse(0)));
    EXPECT_EQ(fields[7], u' ' + doc.FormatValue(doc.Value(60001, 1), doc.UnitInUse(1)));
}

TEST(TextExport, AtMostFiveBlocksAreWrittenAndHeaded) {
    // 360001 samples on one channel would fill seven blocks, yet only five groups appear, so the
    // last row ends at sample 300000.
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 1, {{360001, 1}});
    const QStringList lines = ExportLines(doc);
    const qsizetype list = lines.indexOf(QStringLiteral("Data List"));
    EXPECT_EQ(GroupsIn(lines[list + 2], 1), 5);
    ASSERT_EQ(lines.size(), list + 3 + 60000);
    EXPECT_EQ(GroupsIn(lines.last(), 1), 5);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("60000\t")));
    EXPECT_TRUE(lines.last().contains(QStringLiteral("\t300000\t")));
}

TEST(TextExport, EverySegmentHasItsSummaryAndList) {
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_3"), 2,
                                       {{3, 1, {2015, 3, 1, 11, 40, 0}},
                                        {4, 60, {2015, 3, 2, 8, 0, 0}},
                                        {2, 3600, {2015, 3, 3, 0, 0, 0}}});
    const QStringList lines = ExportLines(doc);
    EXPECT_EQ(lines.count(QStringLiteral("SUMMARY")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("Data List")), 3);
    // Two samples at 3600 s give a log time of two hours.
    EXPECT_TRUE(lines.contains(QStringLiteral("Sampling rate:3600 second")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Log Time:0Day 2Hour")));
    const QString firstRows[] = {QStringLiteral("1\t 15-03-01 11:40:00\t"),
                                 QStringLiteral("1\t 15-03-02 08:00:00\t"),
                                 QStringLiteral("1\t 15-03-03 00:00:00\t")};
    qsizetype from = 0;
    for (const QString& first : firstRows) {
        // Adding 3 skips "Data List", the dashes and the header to the segment's first row.
        from = lines.indexOf(QStringLiteral("Data List"), from) + 3;
        EXPECT_TRUE(lines[from].startsWith(first)) << lines[from].toStdString();
    }
    // After the loop, from points at the third segment's first row; its second row is one hour
    // later.
    EXPECT_TRUE(lines[from + 1].startsWith(QStringLiteral("2\t 15-03-03 01:00:00\t")));
}

TEST(TextExport, AlarmLinesOnlyForEnabledAlarms) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_3"), 2, {{5, 1}});
    // Channel 0 with both alarms off has only Maximum, Minimum and Average, so channel 1's heading
    // is 4 lines further on; with both on, channel 1 has five lines and the list starts 6 lines
    // after it.
    doc.m_alarmEnabled[0] = {0, 0};
    doc.m_alarmEnabled[1] = {1, 1};
    const QStringList lines = ExportLines(doc);
    const qsizetype c0 = lines.indexOf(QStringLiteral("Channel 0:T1"));
    const qsizetype c1 = lines.indexOf(QStringLiteral("Channel 1:T2"));
    const qsizetype list = lines.indexOf(QStringLiteral("Data List"));
    EXPECT_EQ(c1 - c0, 4);
    EXPECT_EQ(list - c1, 6);
    EXPECT_EQ(lines[c1 + 4], QStringLiteral("High Alarm Value:41.0 \u00B0C"));
    EXPECT_EQ(lines[c1 + 5], QStringLiteral("Low Alarm Value:11.0 \u00B0C"));
}

TEST(TextExport, EmptyDatasetIsTitleOnly) {
    // No channels and no segments: only the title and a blank line, no summary or list.
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 0, {});
    EXPECT_EQ(FromUtf16Le(ExportBytes(doc)), QStringLiteral("K63_1 Data File\r\n\r\n"));
}

} // namespace
} // namespace qdl::testing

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
    EXPECT_TRUE(WriteCsvExport(doc, buffer).ok);
    QStringList lines = QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"));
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
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Segment,No.,Time,T1 (\u00B0F),T1 state,\"Probe \"\"B\"\", "
                                       "outside (\u00B0C)\",\"Probe \"\"B\"\", outside state\""));
    // 20.3 °C is 68.54 °F; the day-light saving change falls between the last two rows, and
    // the offsets tell the hours apart.
    EXPECT_EQ(lines[1], QStringLiteral("1,1,2015-03-01T11:40:00+01:00,68.54,,30.3,"));
    EXPECT_EQ(lines[2], QStringLiteral("1,2,2015-03-01T11:40:30+01:00,69.8,,,invalid"));
    EXPECT_EQ(lines[3], QStringLiteral("2,1,2015-03-29T01:00:00+01:00,71.06,,31.7,"));
    EXPECT_EQ(lines[4], QStringLiteral("2,2,2015-03-29T03:00:00+02:00,72.32,,32.4,"));
}

// "OL" and "----" are states beside an empty value, so the value column stays numbers.
TEST(CsvExport, OverloadAndInvalidReadingsAreStates) {
    CDataloggerDoc light =
        MakeDoc(QStringLiteral("PHOTOPROBE_1"), 1, {{3, 3600, {2018, 10, 28, 1, 30, 0}}});
    light.Value(0, 0) = 5000.0f; // above 4000 counts: "OL"
    light.Value(1, 0) = 2500.0f; // shown 2.50k, written as the number
    const QStringList l = CsvLines(light);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[1], QStringLiteral("1,1,2018-10-28T01:30:00+02:00,,overload"));
    EXPECT_EQ(l[2], QStringLiteral("1,2,2018-10-28T02:30:00+02:00,2500,"));
    // Summer time ends: the same wall-clock hour again, told apart by its offset.
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("1,3,2018-10-28T02:30:00+01:00,")))
        << l[3].toStdString();

    CDataloggerDoc qx = MakeDoc(QStringLiteral("590QX_1"), 2, {{2, 60, {2015, 6, 30, 8, 0, 0}}});
    qx.Value(1, 1) = -300.0f; // an open thermocouple: "----"
    const QStringList q = CsvLines(qx);
    ASSERT_EQ(q.size(), 3);
    EXPECT_TRUE(q[2].endsWith(QStringLiteral(",,invalid"))) << q[2].toStdString();
    EXPECT_FALSE(q[1].contains(QStringLiteral("invalid")));
}

// One segment alone, as show --segment K --samples prints it.
TEST(CsvExport, OneSegment) {
    const CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_7"), 1,
                {{2, 30, {2015, 3, 1, 11, 40, 0}}, {3, 60, {2015, 3, 2, 8, 0, 0}}});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteCsvExport(doc, buffer, 1).ok);
    const QStringList lines =
        QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2,1,2015-03-02T08:00:00+01:00,")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("2,3,2015-03-02T08:02:00+01:00,")));
}

TEST(CsvExport, FieldsQuotedOnlyWhereNeeded) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"T1", "T1"},
                 {"a,b", "\"a,b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"x\ny", "\"x\ny\""}};
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

} // namespace
} // namespace qdl::testing

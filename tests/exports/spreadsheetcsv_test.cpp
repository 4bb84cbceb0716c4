#include "sampledoc.h"
#include "spreadsheetcsv.h"

#include <QBuffer>
#include <QStringList>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// The spreadsheet form is the CSV export with the mark and plain local times: quoted
// header fields with commas, empty values with their states and the second segment all
// come through unchanged, whatever their commas.
TEST(SpreadsheetCsv, MarkAndLocalTimesOtherwiseTheCsvExport) {
    CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_7"), 2,
                {{2, 30, {2015, 3, 1, 11, 40, 0}}, {2, 3600, {2015, 3, 29, 1, 0, 0}}});
    doc.m_channelName[1] = QStringLiteral("Probe \"B\", outside 2015-03-01T11:40:00+01:00");
    doc.Value(1, 1) = -3276.8f; // shown as "----"
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteSpreadsheetCsv(doc, buffer).ok);
    const QByteArray bytes = buffer.data();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.sliced(3)).split(QStringLiteral("\r\n"));
    const QStringList expected = {
        QStringLiteral("Segment,No.,Time,T1 (\u00B0C),T1 state,\"Probe \"\"B\"\", outside "
                       "2015-03-01T11:40:00+01:00 (\u00B0C)\",\"Probe \"\"B\"\", outside "
                       "2015-03-01T11:40:00+01:00 state\""),
        QStringLiteral("1,1,2015-03-01 11:40:00,20.3,,30.3,"),
        QStringLiteral("1,2,2015-03-01 11:40:30,21,,,invalid"),
        QStringLiteral("2,1,2015-03-29 01:00:00,21.7,,31.7,"),
        QStringLiteral("2,2,2015-03-29 03:00:00,22.4,,32.4,"),
        QString(),
    };
    EXPECT_EQ(lines, expected);

    // One segment alone, as the CSV export can.
    QBuffer one;
    one.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteSpreadsheetCsv(doc, one, 1).ok);
    EXPECT_TRUE(one.data().contains("\r\n2,1,2015-03-29 01:00:00,"));
    EXPECT_FALSE(one.data().contains("\r\n1,1,"));
}

} // namespace
} // namespace qdl::testing

// The workbook read back by a spreadsheet reader: sheet names, typed cells, empty values
// with their state, the continuation past a sheet's rows, the charts, the summary.
#include "sampledoc.h"
#include "workbookexport.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

const QString kTime = QStringLiteral("yyyy-mm-dd hh:mm:ss");

class Workbook : public ::testing::Test {
protected:
    QJsonObject Write(const CDataloggerDoc& doc, const WorkbookOptions& options = {},
                      int rows = 8) {
        const QString path = m_dir.filePath(QStringLiteral("out.xlsx"));
        const FileResult r = SaveWorkbook(doc, path, options);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        const QJsonObject book = ReadWorkbook(path, rows);
        EXPECT_FALSE(book.contains("error")) << book["error"].toString().toStdString();
        return book;
    }
    QTemporaryDir m_dir;
};

void ExpectCell(const QJsonValue& cell, const char* type, const QJsonValue& value,
                const QString& format = {}) {
    ASSERT_TRUE(cell.isObject()) << "empty cell, expected "
                                 << value.toVariant().toString().toStdString();
    EXPECT_EQ(cell["t"].toString(), QString::fromLatin1(type));
    if (value.isDouble())
        EXPECT_NEAR(cell["v"].toDouble(), value.toDouble(),
                    1e-6 * std::max(1.0, std::fabs(value.toDouble())));
    else
        EXPECT_EQ(cell["v"], value);
    if (!format.isEmpty()) {
        EXPECT_EQ(cell["f"].toString(), format);
    }
}

TEST_F(Workbook, SegmentSheetsHoldTypedCellsAndStates) {
    CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_7"), 2,
                {{3, 30, {2015, 3, 1, 11, 40, 0}}, {2, 3600, {2015, 3, 29, 1, 0, 0}}});
    doc.m_unitIndex[0] = 1;     // °F
    doc.Value(1, 1) = -3276.8f; // shown "----"
    const QJsonObject book = Write(doc);
    EXPECT_EQ(SheetNames(book),
              QStringList({"Summary", "Segment 1", "Chart 1", "Segment 2", "Chart 2"}));
    EXPECT_EQ(book["title"].toString(), QStringLiteral("W4_7, 2 segments"));
    EXPECT_EQ(book["creator"].toString(), QStringLiteral("Quorvane Datalogger"));

    const QJsonObject one = Sheet(book, "Segment 1");
    // Only the channel with a reading without a number has a state column.
    const QStringList header = {"No.", "Time", "T1 (\u00B0F)", "T2 (\u00B0C)", "T2 state"};
    for (int c = 0; c < header.size(); ++c)
        ExpectCell(Cell(one, 0, c), "s", header[c]);
    EXPECT_TRUE(Cell(one, 0, 5).isNull());
    ExpectCell(Cell(one, 1, 0), "n", 1);
    ExpectCell(Cell(one, 1, 1), "d", QStringLiteral("2015-03-01T11:40:00"), kTime);
    // 20.3 °C is 68.54 °F; stored as the float's shortest text, shown with two decimals.
    ExpectCell(Cell(one, 1, 2), "n", 68.54, QStringLiteral("0.00"));
    ExpectCell(Cell(one, 1, 3), "n", 30.3, QStringLiteral("0.00"));
    EXPECT_TRUE(Cell(one, 1, 4).isNull());
    // "----": an empty value and the state.
    ExpectCell(Cell(one, 2, 1), "d", QStringLiteral("2015-03-01T11:40:30"), kTime);
    EXPECT_TRUE(Cell(one, 2, 3).isNull());
    ExpectCell(Cell(one, 2, 4), "s", QStringLiteral("invalid"));
    EXPECT_EQ(one["freeze"].toString(), QStringLiteral("A2"));
    EXPECT_EQ(one["filter"].toString(), QStringLiteral("A1:E4"));
    EXPECT_GE(one["widths"]["C"].toDouble(), 9.0);

    // "No." restarts; the local time the program shows, across the change to summer time.
    const QJsonObject two = Sheet(book, "Segment 2");
    EXPECT_EQ(two["maxRow"].toInt(), 3);
    ExpectCell(Cell(two, 1, 0), "n", 1);
    ExpectCell(Cell(two, 2, 0), "n", 2);
    ExpectCell(Cell(two, 2, 1), "d", QStringLiteral("2015-03-29T03:00:00"), kTime);
    EXPECT_TRUE(Cell(two, 0, 4).isNull()); // no reading without a number here
}

TEST_F(Workbook, OverloadIsAnEmptyValueWithItsState) {
    CDataloggerDoc light =
        MakeDoc(QStringLiteral("PHOTOPROBE_1"), 1, {{3, 60, {2018, 6, 1, 12, 0, 0}}});
    light.Value(0, 0) = 5000.0f; // above 4000 counts: "OL"
    light.Value(1, 0) = 2500.0f; // shown "2.50k": the number itself
    const QJsonObject s = Sheet(Write(light), "Segment 1");
    EXPECT_TRUE(Cell(s, 1, 2).isNull());
    ExpectCell(Cell(s, 1, 3), "s", QStringLiteral("overload"));
    ExpectCell(Cell(s, 2, 2), "n", 2500, QStringLiteral("0.00"));
    EXPECT_TRUE(Cell(s, 2, 3).isNull());
}

// A segment longer than a sheet continues on "Segment K (2)" ...; numbers and times run
// on, and each part has its header, frozen row and filter.
TEST_F(Workbook, LongSegmentContinuesOnNextSheet) {
    const CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_7"), 1,
                {{7, 60, {2015, 6, 30, 8, 0, 0}}, {3, 60, {2015, 7, 1, 8, 0, 0}}});
    WorkbookOptions options;
    options.rowsPerSheet = 3;
    const QJsonObject book = Write(doc, options);
    EXPECT_EQ(SheetNames(book), QStringList({"Summary", "Segment 1", "Segment 1 (2)",
                                             "Segment 1 (3)", "Chart 1", "Segment 2", "Chart 2"}));
    const struct {
        const char* sheet;
        int rows; // data rows
        int firstNo;
        const char* firstTime;
    } cases[] = {
        {"Segment 1", 3, 1, "2015-06-30T08:00:00"},
        {"Segment 1 (2)", 3, 4, "2015-06-30T08:03:00"},
        {"Segment 1 (3)", 1, 7, "2015-06-30T08:06:00"},
        {"Segment 2", 3, 1, "2015-07-01T08:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QJsonObject s = Sheet(book, c.sheet);
        EXPECT_EQ(s["maxRow"].toInt(), c.rows + 1);
        ExpectCell(Cell(s, 0, 0), "s", QStringLiteral("No."));
        ExpectCell(Cell(s, 1, 0), "n", c.firstNo);
        ExpectCell(Cell(s, 1, 1), "d", QString::fromLatin1(c.firstTime), kTime);
        EXPECT_EQ(s["freeze"].toString(), QStringLiteral("A2"));
        EXPECT_EQ(s["filter"].toString(), QStringLiteral("A1:C%1").arg(c.rows + 1));
    }
}

// The charts draw every channel against time, one chart per vertical axis of the graph,
// from at most chartPoints points per channel.
TEST_F(Workbook, ChartPerAxisWithThinnedPoints) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_5"), 3, {{100, 10, {2016, 12, 16, 10, 0, 0}}});
    ASSERT_EQ(doc.m_axisOf[1], 1); // carbon dioxide alone on the first axis
    WorkbookOptions options;
    options.chartPoints = 10;
    const QJsonObject book = Write(doc, options, 12);
    const QJsonObject chart = Sheet(book, "Chart 1");
    EXPECT_EQ(chart["maxRow"].toInt(), 11); // header and ten points
    const QJsonArray charts = chart["charts"].toArray();
    ASSERT_EQ(charts.size(), 2);
    const QJsonObject co2 = charts[0].toObject();
    EXPECT_EQ(co2["kinds"].toArray().first().toString(), QStringLiteral("scatterChart"));
    ASSERT_EQ(co2["series"].toArray().size(), 1);
    EXPECT_EQ(co2["series"][0]["x"].toString(), QStringLiteral("'Chart 1'!$S$2:$S$11"));
    EXPECT_EQ(co2["series"][0]["y"].toString(), QStringLiteral("'Chart 1'!$T$2:$T$11"));
    EXPECT_EQ(co2["axisTitles"].toArray(), QJsonArray({"Time", "ppm"}));
    const QJsonObject climate = charts[1].toObject();
    EXPECT_EQ(climate["series"].toArray().size(), 2);
    EXPECT_EQ(climate["axisTitles"].toArray(), QJsonArray({"Time", "\u00B0C, %RH"}));
    // The points are real samples at their times: the first bucket's extremes.
    ExpectCell(Cell(chart, 1, 18), "d", QStringLiteral("2016-12-16T10:00:00"), kTime);
    ExpectCell(Cell(chart, 1, 19), "n", static_cast<double>(RampValue(0, 0)),
               QStringLiteral("0.00"));
}

TEST_F(Workbook, SummaryHoldsNumbersAndTimes) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("590QX_1"), 2, {{90, 60, {2015, 6, 30, 8, 0, 0}}});
    doc.m_alarmEnabled[0] = {1, 1};
    doc.m_header.setAlarmLow(0, 65526); // -10, as configured
    // Channel 2 has no reading with a number: "----".
    doc.m_segments[0].channels[1].extremes = Extremes{-300.0f, 0, -300.0f, 0};
    const QJsonObject s = Sheet(Write(doc, {}, 30), "Summary");
    ExpectCell(Cell(s, 0, 0), "s", QStringLiteral("590QX_1 SUMMARY"));
    ExpectCell(Cell(s, 2, 0), "s", QStringLiteral("Segment 1"));
    const struct {
        int row;
        const char* label;
        const char* type;
        QJsonValue value;
        const char* format;
    } rows[] = {
        {3, "Sampling rate:", "n", 60, "General"},
        {4, "Samples:", "n", 90, "General"},
        {5, "Start Time:", "d", "2015-06-30T08:00:00", "yyyy-mm-dd hh:mm:ss"},
        {6, "End Time:", "d", "2015-06-30T09:29:00", "yyyy-mm-dd hh:mm:ss"},
        {7, "Log Time:", "d", "01:30:00", "[h]:mm:ss"}, // a duration: 90 samples of 60 s
        {9, "Channel 1:", "s", doc.m_channelName[0], ""},
        {10, "Maximum:", "n", static_cast<double>(doc.Statistics(0, 0).extremes.value().max),
         "0.00"},
        {13, "High Alarm:", "n", 40, "0.0"},
        {14, "Low Alarm:", "n", -10, "0.0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        ExpectCell(Cell(s, r.row, 0), "s", QString::fromLatin1(r.label));
        ExpectCell(Cell(s, r.row, 1), r.type, r.value, QString::fromLatin1(r.format));
    }
    ExpectCell(Cell(s, 10, 2), "s", QStringLiteral("\u00B0C"));
    EXPECT_EQ(Cell(s, 10, 3)["t"].toString(), QStringLiteral("d")); // the time of the maximum
    // The second channel's maximum: an empty value and its state.
    ExpectCell(Cell(s, 16, 0), "s", QStringLiteral("Maximum:"));
    EXPECT_TRUE(Cell(s, 16, 1).isNull());
    ExpectCell(Cell(s, 16, 4), "s", QStringLiteral("invalid"));
}

// A failed write leaves the older file as it was and no temporary file beside it.
TEST_F(Workbook, FailureKeepsTheOlderFile) {
    const QString path = m_dir.filePath(QStringLiteral("kept.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    CDataloggerDoc broken = MakeDoc(QStringLiteral("W4_7"), 1, {{3, 60}});
    broken.m_values.resize(1); // fewer samples than the counts say
    EXPECT_FALSE(SaveWorkbook(broken, path).ok);
    EXPECT_FALSE(SaveWorkbook(MakeDoc(QStringLiteral("W4_7"), 1, {{3, 60}}),
                              m_dir.filePath(QStringLiteral("missing/out.xlsx")))
                     .ok);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.xlsx"}));
}

// At the real limit: a sheet's 1 048 575 data rows, then "Segment 1 (2)".
TEST_F(Workbook, HeavyContinuationAtTheSheetLimit) {
    const CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_7"), 1, {{kSheetDataRows + 2, 1, {2015, 6, 30, 8, 0, 0}}});
    const QJsonObject book = Write(doc, {}, 3);
    EXPECT_EQ(SheetNames(book), QStringList({"Summary", "Segment 1", "Segment 1 (2)", "Chart 1"}));
    EXPECT_EQ(Sheet(book, "Segment 1")["maxRow"].toInt(), 1048576);
    const QJsonObject two = Sheet(book, "Segment 1 (2)");
    EXPECT_EQ(two["maxRow"].toInt(), 3);
    ExpectCell(Cell(two, 1, 0), "n", 1048576);
    // 1 048 575 seconds after the start: 12 days, 3 hours, 16 minutes, 15 seconds.
    ExpectCell(Cell(two, 1, 1), "d", QStringLiteral("2015-07-12T11:16:15"), kTime);
    EXPECT_EQ(Sheet(book, "Chart 1")["maxRow"].toInt(), static_cast<int>(kChartPoints) + 1);
}

} // namespace
} // namespace qdl::testing

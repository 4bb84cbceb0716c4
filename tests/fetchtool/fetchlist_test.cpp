// The list build, the cells, the list model and the export file.
#include "fetchbytes.h"
#include "fetchexport.h"
#include "fetchlistmodel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qdl;
using namespace qdl::fetch;
using namespace qdl::testing;

namespace {

// tm_isdst of -1 leaves daylight saving time to mktime, so expected times match the local zone's
// offset on that date.
std::time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    AppendHex(text, bytes);
    return text;
}

// Goes through the hex text, the same form the session parses.
FetchHeader HeaderOf(const HeaderFields& f) {
    return ParseHeader(Hex(HeaderRun(f)));
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // Empty when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FetchRecords, HexTextIsTwoLowerCaseDigitsPerByte) {
    std::string text;
    // The return value counts the bytes appended. With a limit of 10 characters and 8 already
    // used, only 0x12 fits.
    EXPECT_EQ(AppendHex(text, Bytes{0x00, 0xAB, 0xF2, 0x0F}), 4u);
    EXPECT_EQ(text, "00abf20f");
    EXPECT_EQ(AppendHex(text, Bytes{0x12, 0x34}, 10), 1u); // room for one byte only
    EXPECT_EQ(text, "00abf20f12");
    // "0f2af2" has "f2" at index 1, but that pair straddles two bytes. The answer start is at 4,
    // the first "f2" on a byte boundary.
    EXPECT_EQ(FindAnswerStart("0f2af2"), std::optional<std::size_t>(4));
    // Searching from position 1 passes the "f2" at 0 and finds the next one at 2.
    EXPECT_EQ(FindAnswerStart("f2f2", 1), std::optional<std::size_t>(2));
    EXPECT_EQ(FindAnswerStart("0f2a"), std::nullopt);
}

// The first record's time and the spacing of the records.
TEST(FetchRecords, StartTimeAndInterval) {
    // The clock value passed in, which every implausible header falls back to.
    const std::time_t now = LocalTime(2026, 12, 16, 17, 4, 5);
    struct Case {
        const char* name;
        HeaderFields header;
        std::time_t start;
        int interval;
    };
    const Case cases[] = {
        {"a plausible date",
         {.interval = 60, .year = 15, .month = 6, .day = 30, .hour = 8, .minute = 1, .second = 2},
         LocalTime(2015, 6, 30, 8, 1, 2),
         60},
        {"hour 0 takes the current time",
         {.interval = 10, .year = 15, .month = 6, .day = 30, .hour = 0, .minute = 10},
         now,
         10},
        {"minute 0 takes the current time",
         {.month = 6, .day = 30, .hour = 8, .minute = 0},
         now,
         60},
        {"month 13 takes the current time",
         {.month = 13, .day = 1, .hour = 1, .minute = 1},
         now,
         60},
        {"hour 24 is the next day's midnight",
         {.year = 15, .month = 6, .day = 30, .hour = 24, .minute = 1},
         LocalTime(2015, 7, 1, 0, 1, 0),
         60},
        {"interval 0 is one second",
         {.interval = 0, .month = 1, .day = 1, .hour = 1, .minute = 1},
         LocalTime(2015, 1, 1, 1, 1, 0),
         1},
        {"no header read yet", {.interval = 0, .year = 0, .month = 0, .day = 0, .hour = 0}, now, 1},
    };
    // One header per case. The same FetchHeader feeds both the start time and the interval.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchHeader h = HeaderOf(c.header);
        EXPECT_EQ(StartTimeOf(h, now), c.start);
        EXPECT_EQ(IntervalOf(h), c.interval);
    }
}

TEST(FetchRecords, Cells) {
    FetchBatch batch;
    batch.start = LocalTime(2016, 3, 7, 14, 5, 9);
    // 3600 s apart, so row 1 is listed one hour after row 0.
    batch.interval = 3600;
    for (const Bytes& r :
         {Record(0xF448, 0x0000, 0x00FA, 0x015E), Record(0x0000, 0xF448, 0xF448, 0xFFFF)})
        batch.bytes.insert(batch.bytes.end(), r.begin(), r.end());
    // 0x00FA is 250 tenths, giving "25.0", and 0x015E is 350, giving "35.0". 0xF448 in the first
    // field shows under TK2 as "----".
    const QStringList row0 = {"1", "2016-3-7 14:5:9", "0.0", "----", "25.0", "35.0"};
    // Not sign-extended: -1 is 6553.5; the sentinel is "----" only under TK1 and TK2.
    const QStringList row1 = {"2", "2016-3-7 15:5:9", "----", "0.0", "6253.6", "6553.5"};
    for (int c = 0; c < kColumnCount; ++c) {
        EXPECT_EQ(batch.Cell(0, c), row0[c]);
        EXPECT_EQ(batch.Cell(1, c), row1[c]);
    }
}

TEST(FetchRecords, BatchTakesWholeRecordsOnly) {
    // 17 bytes are two 8-byte records plus one byte, which is dropped. Raw(1, 3) is the second
    // record's fourth field, bytes 8 and 0, so 8.
    const Bytes two = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9};
    const FetchBatch b = BuildBatch(Hex(two), {}, 0);
    EXPECT_EQ(b.RecordCount(), 2);
    EXPECT_EQ(b.Raw(1, 3), 8);
}

// A second fetch puts its rows on top; the earlier ones move down.
TEST(FetchListModel, NewRowsGoOnTop) {
    FetchListModel model;
    // Fatal mode stops the test at the first inconsistency in the model's signals or indexes.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 6);
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles.append(model.headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({"ID", "Data Time", "TK1", "TK2", "TEMP.", "RH"}));

    FetchBatch first;
    first.bytes = Record(10, 10, 10, 10);
    // Padding with zeros to three records gives three rows. Ids restart at 1 in each batch, so the
    // last row reads 3.
    first.bytes.resize(3 * kRecordBytes);
    model.Prepend(first);
    FetchBatch second;
    second.bytes = Record(20, 20, 20, 20);
    model.Prepend(second);
    model.Prepend({}); // an empty build adds nothing
    ASSERT_EQ(model.rowCount(), 4);
    const auto cell = [&](int r, int c) { return model.index(r, c).data().toString(); };
    EXPECT_EQ(cell(0, kColId), "1");
    // Raw 20 tenths under RH shows "2.0". Row 1 is the first batch's first record, raw 10, giving
    // "1.0".
    EXPECT_EQ(cell(0, kColRh), "2.0");
    EXPECT_EQ(cell(1, kColId), "1");
    EXPECT_EQ(cell(1, kColRh), "1.0");
    EXPECT_EQ(cell(3, kColId), "3");
}

TEST(FetchExport, LineShapeAndDefaultName) {
    FetchList list;
    FetchBatch earlier;
    earlier.bytes = Record(1, 1, 1, 1);
    list.Prepend(earlier);
    FetchBatch batch;
    batch.start = LocalTime(2015, 6, 30, 8, 0, 0);
    batch.interval = 60;
    batch.bytes = Record(0xF448, 0x0000, 0x00FA, 0x015E);
    const Bytes second = Record(1, 2, 3, 4);
    batch.bytes.insert(batch.bytes.end(), second.begin(), second.end());
    list.Prepend(batch);
    // Only the rows of the last build; every cell followed by a tab, lines end in CR LF.
    EXPECT_EQ(ExportText(list, 2), QByteArray("ID\tDateTime\tTK1\tTK2\tTEMP.\tRH\t\r\n"
                                              "1\t2015-6-30 8:0:0\t0.0\t----\t25.0\t35.0\t\r\n"
                                              "2\t2015-6-30 8:1:0\t0.2\t0.1\t0.3\t0.4\t\r\n"));
    // No zero padding; hours and minutes are joined by '-', and the seconds are left out.
    EXPECT_EQ(DefaultExportName(LocalTime(2016, 3, 7, 14, 5, 0)), "2016-3-7 14-5.xls");
}

TEST(FetchExport, ReplacesAFileWholeAndReportsOneThatCannotBeCreated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FetchList list;
    FetchBatch batch;
    batch.bytes = Record(1, 2, 3, 4);
    list.Prepend(batch);

    const QString path = dir.filePath("out.xls");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // An old file much longer than the export, so matching contents prove it was replaced
        // whole, with no tail left over.
        old.write(QByteArray(10000, 'x'));
    }
    ASSERT_TRUE(WriteExport(list, 1, path).ok);
    EXPECT_EQ(ReadFile(path), ExportText(list, 1));

    const QString missing = dir.filePath("no/such/folder/out.xls");
    const ExportResult failed = WriteExport(list, 1, missing);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    // The failed export created neither the folders nor any file, so only out.xls remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.xls"});

    // A device where the export belongs is refused, not written into.
    const ExportResult device = WriteExport(list, 1, QStringLiteral("/dev/full"));
    EXPECT_FALSE(device.ok);
    EXPECT_TRUE(device.message.contains("not a regular file")) << device.message.toStdString();
}

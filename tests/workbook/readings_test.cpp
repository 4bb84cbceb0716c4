// One reading, every writer: the CSV, the JSON sample lines, the workbook and the archive's
// rows give the same state for the same sample.
#include "archiverows.h"
#include "csvexport.h"
#include "readingstate.h"
#include "sampledoc.h"
#include "showjson.h"
#include "workbookexport.h"
#include "workbookreader.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace qdl::testing {
namespace {

// One instrument's channel-0 values for a single segment and the state each value must come out
// as; values and states are compared position by position, so the two vectors need the same
// length.
struct WriterCase {
    const char* instrument;
    std::vector<float> values; // channel 0, one segment
    std::vector<ReadingState> states;
};

// The states are what each instrument's own rules give for these values, e.g. 5000 on PHOTOPROBE_1
// is an overload while 2500 is a valid number; the test only checks that every writer agrees with
// this list.
const WriterCase kCases[] = {
    {"PHOTOPROBE_1", {5000.0f, 2500.0f}, {ReadingState::Overload, ReadingState::Valid}},
    {"590QX_1", {21.5f, -300.0f}, {ReadingState::Valid, ReadingState::Invalid}},
    {"W4_1",
     {-1000.0f, 5000.0f, 20.0f}, // faulty both ways, then a temperature
     {ReadingState::Invalid, ReadingState::Invalid, ReadingState::Valid}},
};

// Builds the case's document through MakeDoc with one segment of n samples 60 apart, then
// overwrites channel 0's values with the case's, so the writers see exactly these numbers.
CDataloggerDoc Doc(const WriterCase& c) {
    const auto n = static_cast<std::uint32_t>(c.values.size());
    CDataloggerDoc doc =
        MakeDoc(QString::fromLatin1(c.instrument), 1, {{n, 60, {2020, 1, 2, 3, 4, 0}}});
    for (std::uint32_t i = 0; i < n; ++i)
        doc.Value(i, 0) = c.values[i];
    return doc;
}

// Writes the CSV into an in-memory buffer and reads it back line by line; the header line is
// skipped, and each row's fifth field is its state.
std::vector<QString> CsvStates(const CDataloggerDoc& doc) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteCsvExport(doc, out).ok);
    std::vector<QString> states;
    const QStringList lines = QString::fromUtf8(out.data()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Segment,No.,Time,value,state: a value leaves the state empty.
        const QStringList f = lines[i].trimmed().split(u',');
        // A row with a value and no state counts as "valid", e.g. "1,2,time,2500," gives valid and
        // "1,1,time,,overload" gives overload; QStringList::value returns an empty string for a
        // missing field, so a short row gives an empty state.
        states.push_back(f.value(4).isEmpty() && !f.value(3).isEmpty() ? QStringLiteral("valid")
                                                                       : f.value(4));
    }
    return states;
}

// One JSON object per line, taking channel 0's "state" from each; the empty piece after the final
// newline is skipped.
std::vector<QString> JsonStates(const CDataloggerDoc& doc) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteSampleLines(doc, 0, out));
    std::vector<QString> states;
    for (const QByteArray& line : out.data().split('\n'))
        if (!line.isEmpty())
            states.push_back(QJsonDocument::fromJson(line)["channels"][0]["state"].toString());
    return states;
}

// Reads back "Segment 1" through the Python reader; row 0 is the header, so samples are rows 1 ..
// SampleCount. Column 2 holds channel 0's value after No. and Time, and column 3 holds its state.
// The reader's default of 8 rows covers these three-sample cases.
std::vector<QString> WorkbookStates(const CDataloggerDoc& doc, const QString& path) {
    EXPECT_TRUE(SaveWorkbook(doc, path).ok);
    const QJsonObject sheet = Sheet(ReadWorkbook(path), QStringLiteral("Segment 1"));
    std::vector<QString> states;
    for (int r = 1; r <= static_cast<int>(doc.SampleCount()); ++r) {
        // A number in the value column, or an empty value and the state beside it.
        const QJsonValue value = Cell(sheet, r, 2);
        states.push_back(value.isNull() ? Cell(sheet, r, 3)["v"].toString()
                                        : QStringLiteral("valid"));
    }
    return states;
}

// Besides collecting the state names, each row is checked so that a value is present exactly when
// the state is Valid.
std::vector<QString> ArchiveStates(const CDataloggerDoc& doc) {
    std::vector<QString> states;
    archive::ForEachSampleRow(doc, [&](const archive::SampleRow& row) {
        states.push_back(QString::fromLatin1(WordsOf(row.state[0]).name));
        EXPECT_EQ(row.value[0].has_value(), row.state[0] == ReadingState::Valid);
        return true;
    });
    return states;
}

// Expected names come from WordsOf, the same source the archive uses. Each workbook is named after
// its instrument in the temporary directory, so one case never overwrites another's file.
TEST(Readings, EveryWriterGivesTheSameState) {
    QTemporaryDir dir;
    for (const WriterCase& c : kCases) {
        SCOPED_TRACE(c.instrument);
        const CDataloggerDoc doc = Doc(c);
        std::vector<QString> expected;
        for (ReadingState s : c.states)
            expected.push_back(QString::fromLatin1(WordsOf(s).name));
        EXPECT_EQ(CsvStates(doc), expected);
        EXPECT_EQ(JsonStates(doc), expected);
        EXPECT_EQ(WorkbookStates(doc, dir.filePath(QStringLiteral("%1.xlsx").arg(c.instrument))),
                  expected);
        EXPECT_EQ(ArchiveStates(doc), expected);
    }
}

} // namespace
} // namespace qdl::testing

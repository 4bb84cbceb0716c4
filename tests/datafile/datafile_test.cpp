/*
 * Tests reading and writing the binary data file through in-memory buffers. A file built field by
 * field is read, checked member by member and written back byte for byte; generated records
 * round-trip; and damaged or inconsistent input is refused. Layout and HandBuiltFile describe the
 * byte layout on their own, while Serialized and Read wrap WriteDataFile and ReadDataFile. Offsets
 * used throughout are a 40-byte header text, a 48-byte header block, per segment 15 bytes plus 20
 * per channel, then four bytes per sample per channel, then the channel records.
 */
#include "datafile.h"
#include "sampledoc.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cstring>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A failed write is reported through EXPECT, but whatever reached the buffer is still returned, so
// the caller's own comparison also fails.
Bytes Serialized(const CDataloggerDoc& doc) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const FileResult r = WriteDataFile(doc, buffer);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    const QByteArray& data = buffer.data();
    return Bytes(data.begin(), data.end());
}

FileResult Read(const Bytes& bytes, CDataloggerDoc& doc) {
    return ReadDataFile(bytes, doc);
}

// Appends fields the way the file lays them out, written out here independently of the
// writer so that a writer and reader agreeing on a mistake cannot pass.
struct Layout {
    Bytes b;
    void U8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
    // Little-endian, low byte first: U16(0x0102) appends 02 then 01.
    void U16(unsigned v) { U8(v & 0xFF), U8(v >> 8); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    // Writes FF FE FF, then a one-byte length in UTF-16 code units, then each unit little-endian.
    // The one-byte length limits it to strings of up to 255 units.
    void Str(const QString& s) { // short UTF-16 form only
        U8(0xFF), U8(0xFE), U8(0xFF), U8(static_cast<unsigned>(s.size()));
        for (QChar c : s)
            U16(c.unicode());
    }
};

// A one-channel, one-segment, two-sample file that the reader must accept and the writer must
// reproduce exactly.
Bytes HandBuiltFile() {
    Layout f;
    f.Str(QStringLiteral("Quorvane Data file"));
    // Header block: 2 samples, 1 segment, 1 channel, date format 1, interval 60,
    // unnamed bytes 1..8, start 2015-03-12 14:05:33, unnamed 0x77, alarms 10 / 40.
    const std::uint8_t header[48] = {2, 0, 0, 0, 1,    0,    0, 0,  1,  1, 60, 0,    1,  2, 3,  4,
                                     5, 6, 7, 8, 0xDF, 0x07, 3, 12, 14, 5, 33, 0x77, 10, 0, 40, 0};
    f.b.insert(f.b.end(), header, header + 48);
    // Segment record.
    f.U32(60), f.U32(2), f.U16(2015), f.U8(3), f.U8(12), f.U8(14), f.U8(5), f.U8(33);
    // Per channel of the segment, 20 bytes in the order average, maximum, index of the maximum,
    // minimum, index of the minimum. Here that is 21.5, 23.0 at sample 1, and 20.0 at sample 0,
    // which agrees with the two samples that follow. Together with the 15 fixed bytes above, this
    // makes 35 bytes for the segment.
    f.F32(21.5f), f.F32(23.0f), f.U32(1), f.F32(20.0f), f.U32(0);
    // Samples.
    f.F32(20.0f), f.F32(23.0f);
    // Channel record: units with the alarm flags between them.
    f.Str(QStringLiteral("\u00B0C")), f.U32(1), f.Str(QStringLiteral("\u00B0F")), f.U32(0);
    // Five unit-name slots in all. An empty name is FF FE FF followed by a zero length, 4 bytes.
    f.Str(QStringLiteral("K")), f.Str(QString()), f.Str(QString());
    // The unit in use (index 1, °F), then the channel name.
    f.U8(1), f.Str(QStringLiteral("Air Temperature"));
    // Four display flags, then the colour 0x0000FF, which reads back as Rgb(255, 0, 0), so red is
    // the low byte. Next come the dataset-wide figures in the same five-figure order as a
    // segment's, and one more byte.
    f.U8(1), f.U8(0), f.U8(1), f.U8(0), f.U32(0x0000FF), f.F32(23.0f), f.U32(1), f.F32(20.0f),
        f.U32(0), f.F32(21.5f), f.U8(0);
    // Trailing items.
    f.U8(1), f.U8(0), f.U8(1), f.U32(0xC8C8C8), f.U32(0xFFFFFF), f.Str(QStringLiteral("K63_00123"));
    // Resolution as a 32-bit float, the last item of the file.
    f.F32(1.0f);
    return f.b;
}

TEST(DataFile, ReadsAFileLaidOutByHandAndWritesItBackIdentically) {
    const Bytes file = HandBuiltFile();
    CDataloggerDoc doc;
    const FileResult r = Read(file, doc);
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    EXPECT_EQ(doc.SampleCount(), 2u);
    EXPECT_EQ(doc.ChannelCount(), 1);
    EXPECT_EQ(doc.m_header.dateFormat(), 1);
    EXPECT_EQ(doc.m_header.interval(), 60);
    EXPECT_EQ(doc.m_header.startYear(), 2015);
    // Header-block bytes without a meaning of their own are kept as read, so they can be written
    // back unchanged.
    EXPECT_EQ(doc.m_header.bytes()[27], 0x77);
    EXPECT_EQ(doc.m_header.alarmHigh(0), 40);
    EXPECT_EQ(Intervals(doc), std::vector<std::uint32_t>{60});
    EXPECT_EQ(SampleCounts(doc), std::vector<std::uint32_t>{2});
    EXPECT_EQ(doc.m_segments[0].start.second, 33);
    EXPECT_EQ(doc.Statistics(0, 0), (ChannelStatistics{Extremes{23.0f, 1u, 20.0f, 0u}, 21.5f}));
    EXPECT_EQ(doc.m_values, (std::vector<float>{20.0f, 23.0f}));
    EXPECT_EQ(doc.m_unitName[0][1], QStringLiteral("\u00B0F"));
    EXPECT_EQ(doc.m_alarmEnabled[0][0], 1u);
    EXPECT_EQ(doc.m_alarmEnabled[0][1], 0u);
    EXPECT_EQ(doc.m_unitIndex[0], 1);
    EXPECT_EQ(doc.m_channelName[0], QStringLiteral("Air Temperature"));
    EXPECT_EQ(doc.m_showDataLine[0], 1);
    EXPECT_EQ(doc.m_showLowAlarmLine[0], 1);
    // The stored 0x0000FF reads as red: colours are stored low byte red.
    EXPECT_EQ(doc.m_channelColour[0], Rgb(255, 0, 0));
    EXPECT_EQ(doc.m_statistics[0], (ChannelStatistics{Extremes{23.0f, 1u, 20.0f, 0u}, 21.5f}));
    EXPECT_EQ(doc.m_showHorizontalAxis, 1);
    EXPECT_EQ(doc.m_showVerticalAxis, 0);
    EXPECT_EQ(doc.m_backgroundColour, Rgb(200, 200, 200));
    EXPECT_EQ(doc.m_instrumentName, QStringLiteral("K63_00123"));
    EXPECT_EQ(doc.m_resolution, 1.0f);

    // A record that was read counts as opened from a file but not yet saved.
    EXPECT_TRUE(doc.m_openedFromFile);
    EXPECT_FALSE(doc.m_saved);
    // The axis count is not stored in the file; it is derived from which axes the channels use.
    EXPECT_EQ(doc.AxisCount(), 1); // from the channels' axes

    // Writing the loaded record must give back every byte of the hand-built file, including the
    // bytes the reader does not interpret.
    EXPECT_EQ(Serialized(doc), file);
}

TEST(DataFile, RoundTripsEverySavedMember) {
    const std::vector<std::pair<const char*, CDataloggerDoc>> cases = {
        {"single segment", MakeDoc(QStringLiteral("K63_12345"), 3, {{100, 10}})},
        {"W4 three segments", MakeDoc(QStringLiteral("W4_777"), 4,
                                      {{50, 1, {2015, 3, 1, 11, 40, 0}},
                                       {0, 60, {2015, 3, 2, 8, 0, 0}},
                                       {70, 3600, {2015, 3, 29, 1, 0, 0}}})},
        {"empty dataset", MakeDoc(QStringLiteral("K63_1"), 0, {})},
        {"new record", CDataloggerDoc{}},
    };
    for (const auto& [name, original] : cases) {
        SCOPED_TRACE(name);
        CDataloggerDoc loaded;
        // Filling the target first with a different two-channel, two-segment record shows that
        // reading replaces every member rather than merging with what was there. Setting m_saved
        // shows that reading clears it.
        loaded = MakeDoc(QStringLiteral("W4_9"), 2, {{3, 1}, {4, 1}}); // replaced, not merged
        loaded.m_saved = true;
        const FileResult r = Read(Serialized(original), loaded);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(loaded.m_header, original.m_header);
        EXPECT_EQ(loaded.m_values, original.m_values);
        EXPECT_EQ(loaded.m_segments, original.m_segments);
        // Compares only the original's channels; the cases have up to four.
        for (int c = 0; c < original.ChannelCount(); ++c) {
            EXPECT_EQ(loaded.m_channelName[c], original.m_channelName[c]);
            EXPECT_EQ(loaded.m_unitName[c], original.m_unitName[c]);
            EXPECT_EQ(loaded.m_unitIndex[c], original.m_unitIndex[c]);
            EXPECT_EQ(loaded.m_axisOf[c], original.m_axisOf[c]);
            EXPECT_EQ(loaded.m_alarmEnabled[c], original.m_alarmEnabled[c]);
            EXPECT_EQ(loaded.m_channelColour[c], original.m_channelColour[c]);
            EXPECT_EQ(loaded.m_showDataLine[c], original.m_showDataLine[c]);
            EXPECT_EQ(loaded.m_markPoints[c], original.m_markPoints[c]);
            EXPECT_EQ(loaded.m_statistics[c], original.m_statistics[c]);
        }
        EXPECT_EQ(loaded.m_backgroundColour, original.m_backgroundColour);
        EXPECT_EQ(loaded.m_gridColour, original.m_gridColour);
        EXPECT_EQ(loaded.m_instrumentName, original.m_instrumentName);
        EXPECT_EQ(loaded.m_resolution, original.m_resolution);
        EXPECT_TRUE(loaded.m_openedFromFile);
        EXPECT_FALSE(loaded.m_saved);
    }
}

TEST(DataFile, SaveLoadSaveGivesIdenticalBytes) {
    const CDataloggerDoc original = MakeDoc(QStringLiteral("W4_9"), 4, {{30, 2}, {20, 5}});
    const Bytes first = Serialized(original);
    CDataloggerDoc loaded;
    ASSERT_TRUE(Read(first, loaded).ok);
    EXPECT_EQ(Serialized(loaded), first);
    // The unnamed header bytes are in the file where the layout puts them.
    EXPECT_EQ(first[40 + 12], 0xAC);
    EXPECT_EQ(first[40 + 27], 0x5A);
}

TEST(DataFile, HeaderTextAndCountsLeadToTheChannelRecords) {
    const Bytes file = Serialized(MakeDoc(QStringLiteral("K63_1"), 3, {{100, 10}}));
    // FF FE FF marks UTF-16 text, and 0x12 = 18 is the length of "Quorvane Data file". So byte 4
    // is 'Q', byte 5 is its zero high byte, and the text ends at 4 + 2 × 18 = 40.
    const std::uint8_t headerText[4] = {0xFF, 0xFE, 0xFF, 0x12};
    EXPECT_TRUE(std::equal(headerText, headerText + 4, file.begin()));
    EXPECT_EQ(file[4], 'Q');
    EXPECT_EQ(file[5], 0);
    // 40 + 48 + 75 + 1200 bytes, then the first unit name of channel 0 ("ppm").
    const std::size_t channels = 40 + 48 + 75 + 1200;
    const std::uint8_t unit[6] = {0xFF, 0xFE, 0xFF, 3, 'p', 0};
    ASSERT_GT(file.size(), channels + 6);
    EXPECT_TRUE(std::equal(unit, unit + 6, file.begin() + channels));
}

TEST(DataFile, HeaderTextForms) {
    const Bytes valid = Serialized(MakeDoc(QStringLiteral("K63_1"), 1, {{3, 10}}));
    // Everything after the 40-byte UTF-16 header text.
    const Bytes rest(valid.begin() + 40, valid.end());

    // A length byte of 18 followed by the same text in single bytes is also accepted as the header
    // text.
    Bytes singleByte = {18};
    for (char c : std::string("Quorvane Data file"))
        singleByte.push_back(static_cast<std::uint8_t>(c));
    singleByte.insert(singleByte.end(), rest.begin(), rest.end());
    CDataloggerDoc doc;
    EXPECT_TRUE(Read(singleByte, doc).ok);

    Bytes otherCase = valid;
    // 4 + 2 × 9 is the low byte of the tenth character, the 'D' of "Data". Changing its case alone
    // is refused, so the comparison is case-sensitive.
    otherCase[4 + 2 * 9] = 'd'; // "Quorvane data file"
    CDataloggerDoc untouched;
    untouched.m_instrumentName = QStringLiteral("before");
    const FileResult r = Read(otherCase, untouched);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, FileStatus::InvalidFormat);
    EXPECT_EQ(r.message, QStringLiteral("Invalid Format!"));
    // A refused file leaves the target record exactly as it was.
    EXPECT_EQ(untouched.m_instrumentName, QStringLiteral("before"));
    EXPECT_FALSE(untouched.m_openedFromFile);
}

class DamagedFile : public ::testing::Test {
protected:
    // Two segments of two channels, five samples.
    static CDataloggerDoc Original() {
        CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_5"), 2, {{3, 1}, {2, 60}});
        // A unit index of 2 puts a known nonzero byte at the unit-in-use offset that
        // CountsThatDoNotFitAreRefused checks and overwrites.
        doc.m_unitIndex[0] = 2;
        return doc;
    }
    CDataloggerDoc m_original = Original();
    Bytes m_file = Serialized(m_original);
    static constexpr std::size_t kHeader = 40;
    static constexpr std::size_t kSegments = kHeader + 48;
    // Two segment records, each 15 bytes plus 20 for each of the two channels.
    static constexpr std::size_t kSamples = kSegments + 2 * (15 + 40);
    // Five samples of two channels, four bytes each.
    static constexpr std::size_t kChannels = kSamples + 5 * 2 * 4;

    void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Loads into a record that must come out unchanged.
    FileResult LoadExpectingRefusal(const Bytes& bytes) {
        // A one-channel, four-sample record whose every checked member differs from the file's.
        // Any partial load would therefore show in the checks below.
        CDataloggerDoc target = MakeDoc(QStringLiteral("K63_SENTINEL"), 1, {{4, 10}});
        const FileResult r = Read(bytes, target);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(target.m_instrumentName, QStringLiteral("K63_SENTINEL"));
        EXPECT_EQ(target.SampleCount(), 4u);
        EXPECT_EQ(target.m_values.size(), 4u);
        EXPECT_EQ(SampleCounts(target), std::vector<std::uint32_t>{4});
        EXPECT_FALSE(target.m_openedFromFile);
        return r;
    }
};

TEST_F(DamagedFile, EveryTruncationIsRefused) {
    for (std::size_t cut = 0; cut < m_file.size(); ++cut) {
        SCOPED_TRACE(cut);
        const FileResult r = LoadExpectingRefusal(Bytes(m_file.begin(), m_file.begin() + cut));
        // A cut inside the 40-byte header text is reported as a wrong format; a cut anywhere after
        // it is reported as damage.
        EXPECT_EQ(r.status, cut < kHeader ? FileStatus::InvalidFormat : FileStatus::Damaged);
    }
}

TEST_F(DamagedFile, CountsThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        int width;
    };
    const std::size_t unit0 = kChannels; // FF FE FF 2 ...
    // Units "°C", low flag, "°F", high flag, "K", "", "", then the unit in use.
    const std::size_t unitIndex = kChannels + 8 + 4 + 8 + 4 + 6 + 4 + 4;
    const Case cases[] = {
        {"one sample more than the segments hold", kHeader + 0, 6, 4},
        {"samples beyond the file", kHeader + 0, 0x7FFFFFFF, 4},
        {"samples beyond a dataset", kHeader + 0, 0xFFFFFFFF, 4},
        {"one segment more", kHeader + 4, 3, 4},
        {"segments beyond the file", kHeader + 4, 0xFFFFFFFF, 4},
        {"six channels", kHeader + 8, 6, 1},
        {"no channels but samples", kHeader + 8, 0, 1},
        {"segment count off by one", kSegments + 4, 4, 4},
        {"segment count beyond", kSegments + 4, 0xFFFFFFF0, 4},
        {"unit name past the end", unit0 + 3, 0xFE, 1},
        {"unit in use out of range", unitIndex, 5, 1},
    };
    // The layout of the unit names assumed above.
    ASSERT_EQ(m_original.m_unitName[0][2], QStringLiteral("K"));
    ASSERT_TRUE(m_original.m_unitName[0][3].isEmpty());
    // Checks that the byte at unitIndex really holds the unit in use before it is overwritten. The
    // last case thus tests the range check, not a shifted offset.
    ASSERT_EQ(m_file[unitIndex], m_original.m_unitIndex[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = m_file;
        // Counts are patched as 32-bit little-endian words; the channel count and the length and
        // unit bytes as single bytes.
        if (c.width == 4)
            PutU32(bad, c.at, c.value);
        else
            bad[c.at] = static_cast<std::uint8_t>(c.value);
        EXPECT_EQ(LoadExpectingRefusal(bad).status, FileStatus::Damaged);
    }
}

TEST_F(DamagedFile, TheMessageNamesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.AsmData"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Cuts three bytes into the first unit name of channel 0, so the header and all the samples
    // are complete.
    f.write(reinterpret_cast<const char*>(m_file.data()), static_cast<qint64>(kChannels + 3));
    f.close();
    CDataloggerDoc doc;
    const FileResult r = LoadDataFile(path, doc);
    EXPECT_EQ(r.status, FileStatus::Damaged);
    EXPECT_TRUE(r.message.contains(path)) << r.message.toStdString();

    // A file that cannot be opened is an I/O error, not damage, and its message still names the
    // file.
    const FileResult missing = LoadDataFile(dir.filePath(QStringLiteral("none.AsmData")), doc);
    EXPECT_EQ(missing.status, FileStatus::IoError);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("none.AsmData")));
}

// The five figures of channel c of a file's first segment (one segment record is 15 bytes
// and 20 per channel, after the header text and block).
struct Figures {
    float average, max;
    std::uint32_t maxIndex;
    float min;
    std::uint32_t minIndex;
    bool operator==(const Figures&) const = default;
};
Figures FirstSegmentFigures(const Bytes& file, int c) {
    Figures f{};
    // 40 + 48 + 15 skips the header text, the header block and the first segment's fixed fields.
    const std::size_t at = 40 + 48 + 15 + 20 * static_cast<std::size_t>(c);
    std::memcpy(&f.average, &file[at], 4);
    std::memcpy(&f.max, &file[at + 4], 4);
    std::memcpy(&f.maxIndex, &file[at + 8], 4);
    std::memcpy(&f.min, &file[at + 12], 4);
    std::memcpy(&f.minIndex, &file[at + 16], 4);
    return f;
}

// A statistic without a reading is empty in the record; the file holds the figures a
// download leaves for it, which read back as empty again.
TEST(DataFile, StatisticsWithoutAReadingKeepTheirFigures) {
    struct Case {
        const char* what;
        const char* instrument;
        ChannelStatistics stats;
        Figures stored;
    };
    // An empty statistic is written as fixed figures that depend on the instrument. The 590QX case
    // and the W4 case, whose average holds a value while its extremes are empty, get different
    // stored figures. Each reads back as the same empty statistic. Only the last case holds real
    // figures, and it is stored as given.
    const Case cases[] = {
        {"QX channel open throughout", "590QX_1", {}, {-300.0f, -1000.0f, 0, 5000000.0f, 0}},
        {"W4 readings all out of range",
         "W4_1",
         {std::nullopt, -3276.8f},
         {-3276.8f, -1000.0f, 0, 20000.0f, 0}},
        {"counted", "W4_1", {Extremes{25.5f, 2, -7.25f, 0}, 9.5f}, {9.5f, 25.5f, 2, -7.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDataloggerDoc doc = MakeDoc(QString::fromLatin1(c.instrument), 2, {{4, 10}});
        doc.m_segments[0].channels[1] = c.stats;
        const Bytes file = Serialized(doc);
        EXPECT_EQ(FirstSegmentFigures(file, 1), c.stored);
        CDataloggerDoc loaded;
        ASSERT_TRUE(Read(file, loaded).ok);
        EXPECT_EQ(loaded.m_segments, doc.m_segments);
        // Writing the loaded record again must give the same bytes, so the no-reading figures
        // survive a round trip.
        EXPECT_EQ(Serialized(loaded), file);
    }
}

TEST(DataFile, DatasetStatisticsOfASegmentedRecordAreStoredAsZeros) {
    // Dataset-wide figures belong to single-segment models: a W4 record's are zero.
    CDataloggerDoc w4 = MakeDoc(QStringLiteral("W4_1"), 1, {{4, 10}, {3, 10}});
    w4.m_statistics = {};
    CDataloggerDoc zeros = w4;
    // Explicit zero extremes and a zero average must be written exactly as an empty statistic.
    zeros.m_statistics[0] = {Extremes{0, 0, 0, 0}, 0.0f};
    const Bytes file = Serialized(w4);
    EXPECT_EQ(file, Serialized(zeros));
    CDataloggerDoc loaded;
    ASSERT_TRUE(Read(file, loaded).ok);
    // The zeros read back as an empty statistic, not as a zero reading.
    EXPECT_EQ(loaded.m_statistics[0], ChannelStatistics{});
}

TEST(DataFile, OtherNoReadingFiguresAreWrittenAsTheProgramsOwn) {
    // A maximum below the minimum means no reading counted, whatever the two figures.
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 1, {{0, 10}});
    Bytes file = Serialized(doc);
    // First channel's figures of the first segment. The maximum sits 4 bytes in and the minimum 12
    // bytes in, matching the Figures order.
    const std::size_t at = 40 + 48 + 15;
    const float max = 1.0f, min = 2.0f;
    std::memcpy(&file[at + 4], &max, 4);
    std::memcpy(&file[at + 12], &min, 4);
    CDataloggerDoc loaded;
    ASSERT_TRUE(Read(file, loaded).ok);
    EXPECT_EQ(loaded.Statistics(0, 0), ChannelStatistics{});
    // Saved again, the empty statistic is written with the K63 record's own no-reading figures,
    // not the 1 and 2 that were in the file.
    EXPECT_EQ(FirstSegmentFigures(Serialized(loaded), 0),
              (Figures{0.0f, -1000.0f, 0, 5000000.0f, 0}));
}

TEST(DataFile, AnInconsistentRecordIsNotWritten) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("K63_1"), 2, {{10, 1}});
    // The segment now claims 9 samples while the header holds 10. The writer refuses before
    // writing any byte, so the buffer stays empty.
    doc.m_segments[0].sampleCount = 9;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const FileResult r = WriteDataFile(doc, buffer);
    EXPECT_EQ(r.status, FileStatus::Inconsistent);
    EXPECT_TRUE(buffer.data().isEmpty());
}

} // namespace
} // namespace qdl::testing

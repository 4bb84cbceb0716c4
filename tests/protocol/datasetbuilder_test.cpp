/*
 * Checks BuildDataset, which turns a downloaded image into a filled CDataloggerDoc. It takes a
 * decoded LoggerHeader and an opened InstrumentRecord, and produces per-sample values, segments,
 * dataset-wide and per-segment channel statistics, and one start text per segment. Single-segment
 * images are bare samples described by a header from SingleHeader. W2/W4 images carry their own
 * segment headers written with appendSegment, and their LoggerHeader comes from DecodeHeader. The
 * cases cover per-model scaling, which readings count for extremes versus averages, images that
 * disagree with their header, and refilling a used document.
 */
#include "datasetbuilder.h"
#include "headerbytes.h"
#include "headerdecoder.h"
#include "openedrecord.h"
#include "sampledoc.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::Bytes;

// Every record here has serial "00007", so instrument names read "<code>_00007".
InstrumentRecord OpenedSeven(const char* code) {
    return testing::OpenedRecord(code, "00007");
}

// Builds a one-segment header starting 2016-05-04 03:02:01, with a 60-second interval unless
// given. The sample and channel counts are the caller's.
LoggerHeader SingleHeader(std::uint32_t samples, int channels, std::uint16_t interval = 60) {
    LoggerHeader h;
    h.setSampleCount(samples);
    h.setSegmentCount(1);
    h.setChannelCount(static_cast<std::uint8_t>(channels));
    h.setInterval(interval);
    h.setStartYear(2016);
    h.setStartMonth(5);
    h.setStartDay(4);
    h.setStartHour(3);
    h.setStartMinute(2);
    h.setStartSecond(1);
    return h;
}

// K63 samples are three signed 16-bit values. Channel 0 is taken as stored, and channels 1 and 2
// in tenths: -15 becomes -1.5 and 400 becomes 40.0. Channel 0 peaks at 900 in samples 1 and 2, and
// channel 1 at 300 in samples 2 and 3. The earlier index is kept both times. The channel 0 average
// is 2670 / 4 = 667.5.
TEST(BuildDataset, K63DecodesRawAndTenthsWithFirstMaximumWinning) {
    Bytes img;
    const int raw[][3] = {{450, 215, 400}, {900, -15, 555}, {900, 300, 401}, {420, 300, 399}};
    for (const auto& s : raw)
        img.appendS16(s[0]).appendS16(s[1]).appendS16(s[2]);
    CDataloggerDoc doc;
    InstrumentRecord r = OpenedSeven("K63");
    const QStringList texts = BuildDataset(doc, r, SingleHeader(4, 3), img.get(), 1.0f);
    EXPECT_EQ(doc.m_instrumentName, "K63_00007");
    ASSERT_EQ(doc.SampleCount(), 4u);
    EXPECT_FLOAT_EQ(doc.Value(1, 0), 900.0f);
    EXPECT_FLOAT_EQ(doc.Value(1, 1), -1.5f);
    EXPECT_FLOAT_EQ(doc.Value(0, 2), 40.0f);
    EXPECT_EQ(doc.m_statistics[0].extremes.value().maxIndex, 1u); // ties keep the first
    EXPECT_EQ(doc.m_statistics[1].extremes.value().maxIndex, 2u);
    EXPECT_EQ(doc.m_statistics[1].extremes.value().minIndex, 1u);
    EXPECT_FLOAT_EQ(doc.m_statistics[0].average.value(), (450 + 900 + 900 + 420) / 4.0f);
    // With a single segment, segment 0's statistics equal the dataset-wide ones. The channel 2
    // minimum, 399, reads as 39.9.
    EXPECT_EQ(doc.Statistics(0, 1), doc.m_statistics[1]);
    EXPECT_FLOAT_EQ(doc.Statistics(0, 2).extremes.value().min, 39.9f);
    EXPECT_EQ(testing::SampleCounts(doc), std::vector<std::uint32_t>{4});
    EXPECT_EQ(testing::Intervals(doc), std::vector<std::uint32_t>{60});
    ASSERT_EQ(texts.size(), 1);
    // One start text per segment, with a leading space, in the yy-mm-dd form this header yields.
    EXPECT_EQ(texts[0], " 16-05-04 03:02:01");
    EXPECT_EQ(doc.m_channelName[2], "Relative Humidity");
    EXPECT_EQ(doc.AxisCount(), 2); // every K63 channel starts on axis 1 in the record
}

TEST(BuildDataset, PhotoprobeScalesByRangeFactor) {
    Bytes img;
    // Photoprobe samples are 24-bit values written low byte first. 0xFFFFFF is the largest and
    // becomes the maximum at index 2.
    for (unsigned raw : {291u, 5u, 0xFFFFFFu})
        img.append({static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
                    static_cast<std::uint8_t>(raw >> 16)});
    CDataloggerDoc doc;
    BuildDataset(doc, OpenedSeven("PHOTOPROBE"), SingleHeader(3, 1), img.get(), 100.0f);
    EXPECT_FLOAT_EQ(doc.m_resolution, 100.0f);
    // Values are the raw count times the range factor: 291 x 100 = 29100. The factor is also kept
    // as the document's resolution.
    EXPECT_FLOAT_EQ(doc.Value(0, 0), 29100.0f);
    EXPECT_EQ(doc.m_statistics[0].extremes.value().maxIndex, 2u);
    // An overloaded maximum reads "OL" in lux.
    EXPECT_EQ(doc.FormatValue(doc.Statistics(0, 0).extremes.value().max, u"Lux"), "OL");
}

// Both models read four 16-bit channels in tenths from the same bytes and must give identical
// values and segments. Channel 0 of sample 9 is 200 + 9 = 209, read as 20.9.
TEST(BuildDataset, QXAndV7260GiveIdenticalDatasets) {
    Bytes img;
    for (int i = 0; i < 10; ++i)
        img.appendS16(200 + i).appendS16(-3000).appendS16(215 - i).appendS16(550);
    CDataloggerDoc a, b;
    BuildDataset(a, OpenedSeven("590QX"), SingleHeader(10, 4), img.get(), 1.0f);
    BuildDataset(b, OpenedSeven("V7260"), SingleHeader(10, 4), img.get(), 1.0f);
    EXPECT_EQ(a.m_values, b.m_values);
    EXPECT_EQ(a.m_segments, b.m_segments);
    EXPECT_FLOAT_EQ(a.Value(9, 0), 20.9f);
    EXPECT_EQ(a.FormatValue(a.Value(0, 1), u"\u00B0C"), "----"); // -300.0 shows as dashes
}

// An unplugged thermocouple reads -300.0 for a stretch: the extremes and the average are
// those of the valid readings, in the dataset-wide figures as in segment 0's.
TEST(BuildDataset, QXOpenThermocoupleStaysOutOfTheStatistics) {
    // TK1 valid throughout; TK2 open for samples 1..3 and valid at 3.8, 11.2, 5.0 elsewhere;
    // the air channel open throughout.
    const std::int16_t tk2[] = {38, -3000, -3000, -3000, 112, 50};
    // Channel order per sample is TK1, TK2, air, then a fourth channel fixed at 550.
    Bytes img;
    for (int i = 0; i < 6; ++i)
        img.appendS16(200 + i).appendS16(tk2[i]).appendS16(-3000).appendS16(550);
    CDataloggerDoc d;
    BuildDataset(d, OpenedSeven("590QX"), SingleHeader(6, 4), img.get(), 1.0f);
    // The TK2 extremes are read in the order max, maxIndex, min, minIndex: 11.2 at sample 4 and
    // 3.8 at sample 0, with the -300.0 samples in between skipped.
    EXPECT_EQ(d.Statistics(0, 1).extremes, (Extremes{11.2f, 4u, 3.8f, 0u}));
    EXPECT_FLOAT_EQ(d.Statistics(0, 1).average.value(), (3.8f + 11.2f + 5.0f) / 3);
    EXPECT_EQ(d.m_statistics[1], d.Statistics(0, 1));
    // TK1 runs 20.0 to 20.5 in steps of 0.1, and the mean of those six readings is 20.25.
    EXPECT_FLOAT_EQ(d.Statistics(0, 0).average.value(), 20.25f); // every reading counts
    // No valid reading: neither extremes nor an average.
    EXPECT_EQ(d.Statistics(0, 2), ChannelStatistics{});
    // The readings themselves are kept as the logger stored them.
    EXPECT_FLOAT_EQ(d.Value(2, 1), -300.0f);
}

// The header's channel count of 1 decides the sample width, so each sample is a single 16-bit
// value in tenths, and the last one, 20, reads 2.0.
TEST(BuildDataset, OneChannel590BWithoutHumidity) {
    Bytes img;
    for (int v : {10, -5, 30, 20})
        img.appendS16(v);
    CDataloggerDoc doc;
    InstrumentRecord r = OpenedSeven("590B");
    BuildDataset(doc, r, SingleHeader(4, 1), img.get(), 1.0f);
    EXPECT_EQ(doc.ChannelCount(), 1);
    EXPECT_EQ(doc.m_values.size(), 4u);
    EXPECT_FLOAT_EQ(doc.Value(3, 0), 2.0f);
    EXPECT_TRUE(doc.m_channelName[1].isEmpty()); // the humidity channel is not copied
}

// The header announces 1000 samples, but only one whole 6-byte K63 sample fits, so the counts
// follow the image and the trailing byte is dropped.
TEST(BuildDataset, SingleSegmentNeverReadsPastTheImage) {
    Bytes img;
    img.appendS16(1).appendS16(2).appendS16(3).append({0x01}); // one K63 sample and a bit
    CDataloggerDoc doc;
    BuildDataset(doc, OpenedSeven("K63"), SingleHeader(1000, 3), img.get(), 1.0f);
    EXPECT_EQ(doc.SampleCount(), 1u);
    EXPECT_EQ(doc.m_values.size(), 3u);
    EXPECT_EQ(doc.m_segments[0].sampleCount, 1u);
}

// Three W4 runs with an open thermocouple and a reading below the valid range.
Bytes ThreeRunW4() {
    // Each run starts with a segment header written by appendSegment(interval, year, month, day,
    // hour, minute, second), followed by four-channel W4 samples. Channel 1 holds 32767 (3276.7)
    // and channel 2 holds -32768 (-3276.8) throughout the first run.
    Bytes img;
    img.appendSegment(10, 2018, 10, 27, 23, 59, 50);
    for (int i = 0; i < 3; ++i)
        img.appendS16(200 + i).appendS16(32767).appendS16(-32768).appendS16(100);
    img.appendSegment(60, 2018, 10, 28, 1, 75, 30); // minute 75 becomes 0
    for (int i = 0; i < 2; ++i)
        img.appendS16(300).appendS16(310).appendS16(-32768).appendS16(-10001);
    img.appendSegment(3600, 2018, 12, 1, 12, 0, 0);
    img.appendS16(1).appendS16(2).appendS16(3).appendS16(4);
    return img;
}

// The status answer carries 3 segments and the image size, with unit byte 0. DecodeHeader derives
// 6 samples from the size: 3 x 10 header bytes plus 6 x 8 sample bytes gives 78.
TEST(BuildDataset, W4ThreeSegments) {
    const Bytes img = ThreeRunW4();
    InstrumentRecord r = OpenedSeven("W4");
    Bytes h(7);
    h.u8(0, 0xF3).u16(1, 3).u24(3, static_cast<unsigned>(img.size())).u8(6, 0);
    const auto d = DecodeHeader(h.get(), r, 256);
    ASSERT_EQ(d.status, DecodeStatus::Ok);
    ASSERT_EQ(d.header.sampleCount(), 6u);
    CDataloggerDoc doc;
    const QStringList texts = BuildDataset(doc, r, d.header, img.get(), 1.0f);
    ASSERT_EQ(doc.SegmentCount(), 3u);
    EXPECT_EQ(testing::SampleCounts(doc), (std::vector<std::uint32_t>{3, 2, 1}));
    EXPECT_EQ(testing::Intervals(doc), (std::vector<std::uint32_t>{10, 60, 3600}));
    // Runs of 3 and 2 samples precede the third run, so it begins at global sample 5. Global
    // sample 4 is the second sample of run 1.
    EXPECT_EQ(doc.SegmentFirst(2), 5u);
    EXPECT_EQ(doc.SegmentOf(4), 1u);
    EXPECT_EQ(doc.m_segments[1].start.minute, 0);
    EXPECT_EQ(doc.m_segments[1].start.second, 30);
    // Segmented headers decode with date format 1, and the texts use dd/mm/yy. The second run's
    // minute 75 shows as 00.
    EXPECT_EQ(texts,
              (QStringList{" 27/10/18 23:59:50", " 28/10/18 01:00:30", " 01/12/18 12:00:00"}));
    // Open circuit (3276.7 is valid, below 5000) counts; -3276.8 is ignored for max/min.
    EXPECT_FLOAT_EQ(doc.Statistics(0, 0).extremes.value().max, 20.2f);
    EXPECT_EQ(doc.Statistics(0, 0).extremes.value().maxIndex, 2u);
    EXPECT_FALSE(doc.Statistics(0, 2).extremes); // no valid reading
    // The average still includes them.
    EXPECT_FLOAT_EQ(doc.Statistics(0, 2).average.value(), -3276.8f);
    // Both samples of run 1 hold 300 on channel 0. The first of them, global sample 3, is
    // reported.
    EXPECT_EQ(doc.Statistics(1, 0).extremes.value().maxIndex, 3u); // global index
    EXPECT_FALSE(doc.Statistics(1, 3).extremes);                   // -1000.1 is out of range
    // The document header takes its interval and start from the first segment.
    EXPECT_EQ(doc.m_header.interval(), 10);
    EXPECT_EQ(doc.m_header.startYear(), 2018);
    // The axis falls back when the segment has no valid data on some channels only.
    EXPECT_EQ(doc.AxisCount(), 1);
}

// Each row gives a W2 image with two 16-bit channels, so 4 bytes per sample, together with header
// counts that do not match it. The result must follow the image and the header's caps. A sample
// ahead of the first segment header is dropped, and so are trailing partial bytes. Announced
// sample or segment counts cap what is kept, an oversized announcement yields only what the image
// holds, and a truncated segment header yields nothing.
TEST(BuildDataset, W2ImageThatDisagreesWithItsHeader) {
    struct Row {
        const char* what;
        Bytes image;
        std::uint32_t headerSamples, headerSegments;
        std::uint32_t samples, segments;
    };
    Bytes beforeHeader;
    beforeHeader.appendS16(5)
        .appendS16(6)
        .appendSegment(1, 2020, 1, 1, 0, 0, 0)
        .appendS16(7)
        .appendS16(8);
    Bytes partial;
    partial.appendSegment(1, 2020, 1, 1, 0, 0, 0)
        .appendS16(7)
        .appendS16(8)
        .append({0x01, 0x02, 0x03});
    Bytes twoRuns;
    twoRuns.appendSegment(1, 2020, 1, 1, 0, 0, 0)
        .appendS16(1)
        .appendS16(1)
        .appendS16(2)
        .appendS16(2);
    twoRuns.appendSegment(1, 2020, 1, 2, 0, 0, 0).appendS16(3).appendS16(3);
    Bytes cutHeader;
    cutHeader.appendS16(1).appendS16(1).append({0xAA, 0x56, 0x01});
    Row rows[] = {
        {"sample before the first segment header", beforeHeader, 2, 1, 1, 1},
        {"partial sample at the end", partial, 5, 1, 1, 1},
        {"more samples than announced", twoRuns, 2, 2, 2, 2},
        {"more segments than announced", twoRuns, 3, 1, 2, 1},
        {"header says more than the image", twoRuns, 100, 9, 3, 2},
        {"cut segment header, no segments", cutHeader, 1, 1, 0, 0},
    };
    // The header gets only channel and sample/segment counts, since segmented images carry their
    // own start times.
    for (const auto& row : rows) {
        LoggerHeader h;
        h.setChannelCount(2);
        h.setSampleCount(row.headerSamples);
        h.setSegmentCount(row.headerSegments);
        CDataloggerDoc doc;
        const QStringList texts = BuildDataset(doc, OpenedSeven("W2"), h, row.image.get(), 1.0f);
        EXPECT_EQ(doc.SampleCount(), row.samples) << row.what;
        EXPECT_EQ(doc.SegmentCount(), row.segments) << row.what;
        EXPECT_EQ(doc.m_values.size(), row.samples * 2u) << row.what;
        EXPECT_EQ(doc.m_segments.size(), row.segments) << row.what;
        // Whatever the image, the value count is samples times channels, the segment counts add up
        // to the total, and there is one text per segment.
        std::uint64_t sum = 0;
        for (const Segment& segment : doc.m_segments)
            sum += segment.sampleCount;
        EXPECT_EQ(sum, row.samples) << row.what;
        EXPECT_EQ(static_cast<std::uint32_t>(texts.size()), row.segments) << row.what;
    }
}

// A second fill with another model and a smaller image must replace the first fill's values, name
// and saved flag. The 590QX channel name in slot 2 must not survive into the 590B document.
TEST(BuildDataset, RefillingReleasesTheOldArrays) {
    CDataloggerDoc doc;
    Bytes big;
    for (int i = 0; i < 100; ++i)
        big.appendS16(i).appendS16(i).appendS16(i).appendS16(i);
    BuildDataset(doc, OpenedSeven("590QX"), SingleHeader(100, 4), big.get(), 1.0f);
    doc.m_saved = true;
    Bytes small;
    small.appendS16(1).appendS16(2);
    BuildDataset(doc, OpenedSeven("590B"), SingleHeader(1, 2), small.get(), 1.0f);
    EXPECT_EQ(doc.m_values.size(), 2u);
    EXPECT_EQ(doc.m_instrumentName, "590B_00007");
    EXPECT_FALSE(doc.m_saved);
    EXPECT_TRUE(doc.m_channelName[2].isEmpty());
}

} // namespace
} // namespace qdl

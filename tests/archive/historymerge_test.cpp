// A logger's downloads merged into one dataset: the later download's samples stand where
// downloads overlap, older segments trimmed or split around them.
#include "datafile.h"
#include "historymerge.h"
#include "sampledoc.h"
#include "segmentstatistics.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::MakeDoc;
using testing::SegmentSpec;

// A download of the two-channel 590B whose sample k of segment s reads
// tag * 1000 + k on channel 0 (and that plus 0.5 on channel 1), so each merged sample
// tells where it came from.
CDataloggerDoc Download(int tag, const std::vector<SegmentSpec>& segments) {
    // MakeDoc lays out the segments and sizes the value array; the loop below then overwrites
    // every sample, so each value tells which download and which sample it came from.
    CDataloggerDoc doc = MakeDoc(QStringLiteral("590B_00007"), 2, segments);
    for (std::uint32_t s = 0; s < doc.SegmentCount(); ++s)
        for (std::uint32_t k = 0; k < doc.m_segments[s].sampleCount; ++k) {
            // SegmentFirst gives the global index of a segment's first sample. With segments of 10
            // and 5 samples, sample 3 of segment 1 is global 13.
            const auto g = static_cast<std::size_t>(doc.SegmentFirst(s) + k);
            // The tag is the download's place in the order of adding. Tag 1, sample 7 reads 1007,
            // so 1010 in an expectation means the second download's sample 10.
            doc.Value(g, 0) = static_cast<float>(tag * 1000 + static_cast<int>(k));
            doc.Value(g, 1) = doc.Value(g, 0) + 0.5f;
        }
    // The figures are worked out after the values are set, so they describe the tagged samples
    // that CutSegmentsGetTheirOwnStatistics checks.
    ComputeAllStatistics(doc);
    // The newest download is tag 0, so its colour is Rgb(0, 0, 0); the first test checks that the
    // merged dataset carries it.
    doc.m_channelColour[0] = Rgb(tag, tag, tag); // the newest's settings are kept
    return doc;
}

// This is the expected shape of one merged segment. It is compared field by field, and firstValue
// identifies both the source download and the offset within it.
struct MergedSegment {
    DateTime start;
    std::uint32_t interval;
    std::uint32_t count;
    float firstValue; // channel 0 of the segment's first sample
};

std::vector<MergedSegment> SegmentsOf(const CDataloggerDoc& doc) {
    std::vector<MergedSegment> out;
    for (std::uint32_t s = 0; s < doc.SegmentCount(); ++s)
        out.push_back({doc.m_segments[s].start.ToDateTime(), doc.m_segments[s].interval,
                       doc.m_segments[s].sampleCount,
                       doc.Value(static_cast<std::size_t>(doc.SegmentFirst(s)), 0)});
    return out;
}

void ExpectSegments(const CDataloggerDoc& doc, const std::vector<MergedSegment>& want,
                    const char* what) {
    const std::vector<MergedSegment> got = SegmentsOf(doc);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t s = 0; s < want.size(); ++s) {
        EXPECT_EQ(got[s].start, want[s].start) << what << ", segment " << s;
        EXPECT_EQ(got[s].interval, want[s].interval) << what << ", segment " << s;
        EXPECT_EQ(got[s].count, want[s].count) << what << ", segment " << s;
        EXPECT_EQ(got[s].firstValue, want[s].firstValue) << what << ", segment " << s;
    }
}

// 2026-01-10 12:mm:ss, winter time.
DateTime At(int minute, int second = 0) {
    // Minutes past 59 roll into the hour, so At(60) is 13:00 and At(65, 20) is 13:05:20.
    return {2026, 1, 10, 12 + minute / 60, minute % 60, second};
}

using Added = HistoryMerger::Added;

// newestFirst[d] is added d-th and tagged d, so tag 0 is the newest. Each SegmentSpec reads
// {count, interval, start}. Take "newer covers the end, out of step": the older's 12:00 to 12:05
// samples (6) lie before the newer's 12:05:20. The older's next sample would be 12:06, not
// 12:05:20, so the pieces cannot join.
TEST(HistoryMerge, LaterDownloadsStandWhereTheyOverlap) {
    struct Case {
        const char* what;
        std::vector<std::vector<SegmentSpec>> newestFirst;
        std::vector<Added> added;
        std::vector<MergedSegment> merged;
    };
    // In "different intervals", the older keeps 12:00 to 12:01:50 (12 samples at 10 s). Its
    // samples up to 12:06 lie within the newer's span and go, and 12:06:10 is sample 37, with 23
    // left. In the clock cases, ten minutes after 01:55 is expected as 03:05.
    const std::vector<Case> cases = {
        {"no overlap",
         {{{10, 60, At(60)}}, {{10, 60, At(0)}}},
         {Added::Whole, Added::Whole},
         {{At(0), 60, 10, 1000}, {At(60), 60, 10, 0}}},
        {"newer covers the end: what is left continues into the newer, one segment",
         {{{10, 60, At(5)}}, {{10, 60, At(0)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 60, 15, 1000}}},
        {"newer covers the end, out of step: two segments",
         {{{10, 60, At(5, 20)}}, {{10, 60, At(0)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 60, 6, 1000}, {At(5, 20), 60, 10, 0}}},
        {"newer covers the middle: the older is split",
         {{{5, 60, At(5, 20)}}, {{20, 60, At(0)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 60, 6, 1000}, {At(5, 20), 60, 5, 0}, {At(10), 60, 10, 1010}}},
        {"newer covers the middle in step: one segment again",
         {{{5, 60, At(5)}}, {{20, 60, At(0)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 60, 20, 1000}}},
        {"newer covers all",
         {{{20, 60, At(0)}}, {{10, 60, At(1)}}},
         {Added::Whole, Added::Covered},
         {{At(0), 60, 20, 0}}},
        {"identical re-plug",
         {{{10, 60, At(0)}}, {{10, 60, At(0)}}},
         {Added::Whole, Added::Covered},
         {{At(0), 60, 10, 0}}},
        {"different intervals: the older keeps what lies outside the newer span",
         {{{5, 60, At(2)}}, {{60, 10, At(0)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 10, 12, 1000}, {At(2), 60, 5, 0}, {At(6, 10), 10, 23, 1037}}},
        {"out of phase: an older sample between newer ones inside their span goes",
         {{{10, 60, At(0)}}, {{20, 60, At(0, 30)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 60, 10, 0}, {At(9, 30), 60, 11, 1009}}},
        {"three downloads, each overlapping the next, in step",
         {{{10, 60, At(20)}}, {{20, 60, At(10)}}, {{30, 60, At(0)}}},
         {Added::Whole, Added::Partly, Added::Partly},
         {{At(0), 60, 30, 2000}}},
        {"three downloads, each overlapping the next, out of step",
         {{{10, 60, At(20, 20)}}, {{20, 60, At(10, 10)}}, {{30, 60, At(0)}}},
         {Added::Whole, Added::Partly, Added::Partly},
         {{At(0), 60, 11, 2000}, {At(10, 10), 60, 11, 1000}, {At(20, 20), 60, 10, 0}}},
        {"the older fills the gap between the newer's segments",
         {{{5, 60, At(5, 30)}, {5, 60, At(20, 30)}}, {{30, 60, At(0)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 60, 6, 1000},
          {At(5, 30), 60, 5, 0},
          {At(10), 60, 11, 1010},
          {At(20, 30), 60, 5, 0},
          {At(25), 60, 5, 1025}}},
        {"the older bridges the newer's segments in step: one segment, yet the newer's "
         "own contiguous segments stay apart",
         {{{5, 60, At(5)}, {5, 60, At(10)}, {5, 60, At(20)}}, {{30, 60, At(0)}}},
         {Added::Whole, Added::Partly},
         {{At(0), 60, 10, 1000}, {At(10), 60, 20, 0}}},
        {"one download's own segments do not trim each other",
         {{{10, 60, At(0)}, {10, 60, At(5)}}},
         {Added::Whole},
         {{At(0), 60, 10, 0}, {At(5), 60, 10, 0}}},
        {"an older piece starting after the clocks went forward",
         {{{2, 600, {2026, 3, 29, 1, 50, 0}}}, {{6, 600, {2026, 3, 29, 1, 55, 0}}}},
         {Added::Whole, Added::Partly},
         {{{2026, 3, 29, 1, 50, 0}, 600, 2, 0}, {{2026, 3, 29, 3, 5, 0}, 600, 5, 1001}}},
        {"an older piece continuing across the change of the clocks joins",
         {{{2, 600, {2026, 3, 29, 1, 50, 0}}}, {{6, 600, {2026, 3, 29, 1, 50, 0}}}},
         {Added::Whole, Added::Partly},
         {{{2026, 3, 29, 1, 50, 0}, 600, 6, 0}}},
    };
    // Each case gets a fresh merger, so no download carries over from the previous case.
    for (const Case& c : cases) {
        HistoryMerger merger;
        std::uint64_t expectedSamples = 0;
        // Add reports how much of each download survived: all of it, part of it, or none because
        // newer samples cover it.
        for (std::size_t d = 0; d < c.newestFirst.size(); ++d)
            EXPECT_EQ(merger.Add(Download(static_cast<int>(d), c.newestFirst[d])), c.added[d])
                << c.what << ", download " << d;
        for (const MergedSegment& m : c.merged)
            expectedSamples += m.count;
        // The count is checked before Take as well as after, so the merger's running total has to
        // agree with what Take builds.
        EXPECT_EQ(merger.SampleCount(), expectedSamples) << c.what;
        const CDataloggerDoc merged = merger.Take();
        ExpectSegments(merged, c.merged, c.what);
        EXPECT_EQ(merged.SampleCount(), expectedSamples) << c.what;
        // There are two channels per sample, stored one after the other, so the value array holds
        // twice the sample count.
        EXPECT_EQ(merged.m_values.size(), expectedSamples * 2) << c.what;
        EXPECT_EQ(merged.m_channelColour[0], Rgb(0, 0, 0)) << c.what; // the newest's
        EXPECT_TRUE(CheckRecord(merged).ok) << c.what;
    }
}

// A cut segment's figures are its own samples', with global indices, by the model's rule.
TEST(HistoryMerge, CutSegmentsGetTheirOwnStatistics) {
    // The newer download holds 12:05 to 12:09. The older holds 12:00:30 to 12:19:30, and its
    // samples 5 to 8 fall inside the newer's span. That leaves older 0..4 (globals 0..4), newer
    // 0..4 (globals 5..9) and older 9..19 (globals 10..20), 21 samples in three segments.
    HistoryMerger merger;
    merger.Add(Download(0, {{5, 60, At(5)}}));
    merger.Add(Download(1, {{20, 60, At(0, 30)}}));
    const CDataloggerDoc merged = merger.Take();
    ASSERT_EQ(merged.SegmentCount(), 3u);
    // Segment 2 holds the older samples 9..19 at global 10..20.
    EXPECT_EQ(merged.Statistics(2, 0).extremes, (Extremes{1019.0f, 20u, 1009.0f, 10u}));
    // (1009 + 1019) / 2 = 1014 over the 11 evenly spaced values.
    EXPECT_FLOAT_EQ(merged.Statistics(2, 0).average.value(), 1014.0f);
    // Segment 1 is the newer's 0..4 on channel 1, that is 0.5 to 4.5, averaging 2.5.
    EXPECT_FLOAT_EQ(merged.Statistics(1, 1).average.value(), 2.5f);
    // Several segments: no dataset-wide figures, as for the segmented models.
    EXPECT_EQ(merged.m_statistics[0], ChannelStatistics{});
    // The header's counts, and the first segment's interval and start.
    EXPECT_EQ(merged.m_header.sampleCount(), 21u);
    EXPECT_EQ(merged.m_header.segmentCount(), 3u);
    // The header's start comes from the first segment, the older's 12:00:30.
    EXPECT_EQ(merged.m_header.startMinute(), 0);
    EXPECT_EQ(merged.m_header.startSecond(), 30);
    EXPECT_EQ(merged.m_header.interval(), 60);
}

// The newest download, 12:10 to 12:14, comes first. The four that follow each differ in one
// respect: channel count, model name, a channel name, or resolution.
TEST(HistoryMerge, ADownloadWithOtherChannelsIsLeftOutAndHidesNothing) {
    HistoryMerger merger;
    EXPECT_EQ(merger.Add(Download(0, {{5, 60, At(10)}})), Added::Whole);
    CDataloggerDoc otherLayouts[4] = {
        MakeDoc(QStringLiteral("590B_00007"), 1, {{30, 60, At(0)}}),
        MakeDoc(QStringLiteral("K63_00007"), 2, {{30, 60, At(0)}}),
        Download(1, {{30, 60, At(0)}}),
        Download(1, {{30, 60, At(0)}}),
    };
    otherLayouts[2].m_channelName[1] = QStringLiteral("Another");
    otherLayouts[3].m_resolution = 10.0f;
    for (const CDataloggerDoc& other : otherLayouts)
        EXPECT_EQ(merger.Add(other), Added::LayoutDiffers);
    // The left-out downloads' spans cover nothing: this one keeps all but the newest's.
    EXPECT_EQ(merger.Add(Download(2, {{20, 60, At(0)}})), Added::Partly);
    const CDataloggerDoc merged = merger.Take();
    ExpectSegments(merged, {{At(0), 60, 20, 2000}}, "layout");
    // Global 10 is 12:10, where the newest's sample 0 (tag 0, value 0) stands.
    EXPECT_EQ(merged.Value(10, 0), 0.0f); // 12:10, the newest's first sample
}

TEST(HistoryMerge, NothingAddedGivesNoSegment) {
    HistoryMerger merger;
    const CDataloggerDoc merged = merger.Take();
    // With nothing added, Take still returns an empty dataset rather than failing.
    EXPECT_EQ(merged.SegmentCount(), 0u);
    EXPECT_TRUE(merged.m_values.empty());
}

// The data file holds any number of segments: the merged dataset saves and reopens as it is.
TEST(HistoryMerge, SavesAndReopensIdentically) {
    HistoryMerger merger;
    // This is the layout of "the older fills the gap", giving five segments that alternate between
    // the two downloads.
    merger.Add(Download(0, {{5, 60, At(5, 30)}, {5, 60, At(20, 30)}}));
    merger.Add(Download(1, {{30, 60, At(0)}}));
    const CDataloggerDoc merged = merger.Take();
    ASSERT_EQ(merged.SegmentCount(), 5u);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteDataFile(merged, out).ok);
    const QByteArray bytes = out.data();
    CDataloggerDoc reopened;
    // The bytes are passed as a pointer-and-size pair; QByteArray's char data is reinterpreted as
    // unsigned bytes.
    ASSERT_TRUE(ReadDataFile({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())},
                             reopened)
                    .ok);
    EXPECT_EQ(reopened.m_header, merged.m_header);
    EXPECT_EQ(reopened.m_values, merged.m_values);
    EXPECT_EQ(reopened.m_segments, merged.m_segments);
    EXPECT_EQ(reopened.m_statistics, merged.m_statistics);
    EXPECT_EQ(reopened.m_instrumentName, merged.m_instrumentName);
}

} // namespace
} // namespace qdl

// Statistics worked out again from a dataset's samples match what the download computed,
// for every model family's rule of which readings count.
#include "datasetbuilder.h"
#include "headerbytes.h"
#include "openedrecord.h"
#include "segmentstatistics.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::Bytes;

LoggerHeader StatisticsHeader(std::uint32_t samples, std::uint32_t segments, int channels) {
    LoggerHeader h;
    h.setSampleCount(samples);
    h.setSegmentCount(segments);
    h.setChannelCount(static_cast<std::uint8_t>(channels));
    h.setInterval(60);
    h.setStartYear(2016);
    h.setStartMonth(5);
    h.setStartDay(4);
    return h;
}

TEST(SegmentStatistics, RecomputedFiguresEqualTheDownloadsOwn) {
    struct Case {
        const char* model;
        int channels;
        std::uint32_t samples, segments;
        Bytes image;
        float rangeFactor = 1.0f;
    };
    Bytes k63;
    for (const auto& s : {std::array{450, 215, 400}, {900, -15, 555}, {900, 300, 401}})
        k63.appendS16(s[0]).appendS16(s[1]).appendS16(s[2]);
    Bytes photo;
    for (unsigned raw : {291u, 5u, 0xFFFFFFu, 17u})
        photo.append({static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
                      static_cast<std::uint8_t>(raw >> 16)});
    Bytes qx; // an open thermocouple on channel 1 for a while, channel 2 open throughout
    const int tk2[] = {38, -3000, -3000, 112, 50, 7};
    for (int i = 0; i < 6; ++i)
        qx.appendS16(200 + 3 * i).appendS16(tk2[i]).appendS16(-3000).appendS16(551 - i);
    Bytes b;
    for (int v : {10, -5, 30, 20, 30, -5})
        b.appendS16(v).appendS16(v * 2 + 1);
    Bytes w4; // out-of-range readings in the sum but not the extremes
    w4.appendSegment(10, 2018, 10, 27, 23, 59, 50);
    for (int i = 0; i < 3; ++i)
        w4.appendS16(200 + i).appendS16(32767).appendS16(-32768).appendS16(100 - i);
    w4.appendSegment(60, 2018, 10, 28, 1, 0, 30);
    for (int i = 0; i < 2; ++i)
        w4.appendS16(300).appendS16(310 - i).appendS16(-32768).appendS16(-10001);
    const Case cases[] = {
        {"K63", 3, 3, 1, k63},  {"PHOTOPROBE", 1, 4, 1, photo, 10.0f},
        {"590QX", 4, 6, 1, qx}, {"V7260", 4, 6, 1, qx},
        {"590B", 2, 6, 1, b},   {"W4", 4, 5, 2, w4},
    };
    for (const Case& c : cases) {
        CDataloggerDoc built;
        BuildDataset(built, testing::OpenedRecord(c.model, "00007"),
                     StatisticsHeader(c.samples, c.segments, c.channels), c.image.get(),
                     c.rangeFactor);
        ASSERT_EQ(built.SegmentCount(), c.segments) << c.model;
        CDataloggerDoc again = built;
        // Spoil the figures of the channels in use (the others stay empty, as allocated).
        for (Segment& segment : again.m_segments)
            for (int ch = 0; ch < c.channels; ++ch)
                segment.channels[ch] = {Extremes{12345.0f, 99u, 12345.0f, 99u}, 12345.0f};
        again.m_statistics.fill({Extremes{777.0f, 1u, 777.0f, 1u}, 777.0f});
        ComputeAllStatistics(again);
        EXPECT_EQ(again.m_segments, built.m_segments) << c.model;
        EXPECT_EQ(again.m_statistics, built.m_statistics) << c.model;
    }
}

} // namespace
} // namespace qdl

/*
 * Table tests for CDataloggerDoc's unit conversion and value formatting across instruments, plus
 * its segment-index helpers and the graph defaults set after a download. Doc builds a record with
 * only the instrument and resolution set, the two inputs both conversions read.
 */
#include "dataloggerdoc.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

CDataloggerDoc Doc(const char* instrument, float resolution = 1.0f) {
    CDataloggerDoc d;
    d.SetInstrument(QString::fromLatin1(instrument));
    d.m_resolution = resolution;
    return d;
}

TEST(ConvertUnit, Table) {
    struct Row {
        double value;
        const char16_t* unit;
        float resolution;
        double expected;
    } rows[] = {
        {25, u"\u00B0F", 1, 77},
        {25, u"K", 1, 298.2},
        {25, u"\u00B0C", 1, 25},
        {25, u"%RH", 1, 25},
        {1076, u"FC", 1, 100},
        {1080, u"FC", 1, 100},
        {10.76 * 123.45, u"FC", 0.1f, 123.4},
        {10.76 * 57, u"FC", 10, 50},
        {10.76 * 1999, u"FC", 100, 1900},
        {-10.76 * 1999, u"FC", 100, -1900},
        {1076, u"F", 1, 1076}, // "F" without the degree sign is no unit of ours
    };
    for (const auto& r : rows) {
        const CDataloggerDoc d = Doc("PHOTOPROBE_1", r.resolution);
        EXPECT_NEAR(d.ConvertUnit(r.value, r.unit), r.expected, 1e-9)
            << QString::fromUtf16(r.unit).toStdString();
    }
}

TEST(FormatValue, Table) {
    struct Row {
        const char* instrument;
        float resolution;
        double value;
        const char16_t* unit;
        const char* expected;
    } rows[] = {
        {"PHOTOPROBE_1", 1, 2500, u"Lux", "2.50k"},
        {"PHOTOPROBE_1", 1, 4000, u"Lux", "4.00k"},
        {"PHOTOPROBE_1", 1, 4000.5, u"Lux", "OL"},
        {"PHOTOPROBE_1", 10, 40000, u"Lux", "40.00k"},
        {"PHOTOPROBE_1", 10, 40010, u"Lux", "OL"},
        {"PHOTOPROBE_1", 1, 999, u"Lux", "999.00"},
        {"PHOTOPROBE_1", 1, 4304.1, u"FC", "400.00"},
        {"PHOTOPROBE_1", 1, 4400, u"FC", "OL"},
        {"W2_1", 1, -3276.8, u"\u00B0C", "----"},
        {"W2_1", 1, -3276.8, u"K", "----"},
        {"W2_1", 1, -999.9, u"\u00B0C", "-999.90"},
        {"W4_1", 1, 5000, u"\u00B0F", "----"},
        {"W4_1", 1, 4999, u"\u00B0C", "4999.00"},
        {"590QX_1", 1, -300, u"\u00B0C", "----"},
        {"V7260_1", 1, -299.9, u"\u00B0F", "-507.82"},
        {"K63_1", 1, -3000, u"ppm", "-3000.00"},
        {"590B_1", 1, 21.25, u"\u00B0F", "70.25"},
    };
    for (const auto& r : rows) {
        const CDataloggerDoc d = Doc(r.instrument, r.resolution);
        EXPECT_EQ(d.FormatValue(r.value, r.unit).toStdString(), r.expected)
            << r.instrument << " " << r.value;
    }
}

TEST(DataloggerDoc, SegmentIndexHelpers) {
    CDataloggerDoc d;
    d.m_header.setChannelCount(1);
    d.m_header.setSampleCount(10);
    d.m_header.setSegmentCount(3);
    // AllocateArrays sizes the segment array from the header counts, so the counts must be set
    // before it and the segments filled after it.
    d.AllocateArrays();
    for (std::uint32_t s = 0; const std::uint32_t count : {4u, 0u, 6u})
        d.m_segments[s++].sampleCount = count;
    // With segments of 4, 0 and 6 samples, SegmentFirst sums the counts before a segment and
    // SegmentEnd adds its own count. SegmentOf returns the segment holding an index and returns
    // the segment count, 3, for an index at the end.
    EXPECT_EQ(d.SegmentFirst(0), 0u);
    EXPECT_EQ(d.SegmentFirst(2), 4u);
    EXPECT_EQ(d.SegmentEnd(2), 10u);
    EXPECT_EQ(d.SegmentOf(3), 0u);
    EXPECT_EQ(d.SegmentOf(4), 2u); // the empty segment holds nothing
    EXPECT_EQ(d.SegmentOf(10), 3u);
}

TEST(DataloggerDoc, DownloadDefaults) {
    CDataloggerDoc d = Doc("K63_9");
    d.SetDownloadGraphDefaults();
    // Channel 0 gets axis 0; the other channels shown share axis 1.
    EXPECT_EQ(d.m_axisOf[0], 0);
    EXPECT_EQ(d.m_axisOf[1], 1);
    EXPECT_EQ(d.m_axisOf[2], 1);
    EXPECT_EQ(d.m_backgroundColour, Rgb(200, 200, 200));
    EXPECT_EQ(d.m_channelColour[1], Rgb(0, 85, 0));
    EXPECT_EQ(d.m_markPoints[4], 1);
}

} // namespace
} // namespace qdl

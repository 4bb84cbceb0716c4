/*
 * Tests the texts shown for a recording's segments and channels: each reading's time in every date
 * format, and a segment's start, end and logging time. It also covers the summary and export texts
 * of a channel's statistics, and alarm limits read back as signed numbers. Segments builds a
 * document from (count, interval, start) triples with one or more channels in °C. Each test then
 * writes the readings, stored extremes and averages, and the alarm settings it needs before asking
 * for texts. Indexes past the segments or channels give empty texts or zero.
 */
#include "alarmlimit.h"
#include "statistictexts.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

const QString kDegC = QString::fromUtf16(u"\u00B0C");

// Segments given as (count, interval, start); one channel unless said otherwise.
CDataloggerDoc
Segments(const char* instrument, int dateFormat,
         std::initializer_list<std::tuple<std::uint32_t, std::uint32_t, DateTime>> segs,
         int channels = 1) {
    CDataloggerDoc d;
    d.SetInstrument(QString::fromLatin1(instrument));
    std::uint32_t n = 0;
    // The header's sample count is the sum over segments, e.g. 3 + 2 = 5 in the sample-time test,
    // so reading index 5 is past the end.
    for (const auto& s : segs)
        n += std::get<0>(s);
    d.m_header.setSampleCount(n);
    d.m_header.setSegmentCount(static_cast<std::uint32_t>(segs.size()));
    d.m_header.setChannelCount(static_cast<std::uint8_t>(channels));
    d.m_header.setDateFormat(static_cast<std::uint8_t>(dateFormat));
    d.AllocateArrays();
    std::size_t i = 0;
    for (const auto& [count, interval, t] : segs) {
        d.m_segments[i].sampleCount = count;
        d.m_segments[i].interval = interval;
        d.m_segments[i].start = SegmentStart::From(t);
        ++i;
    }
    for (int c = 0; c < channels; ++c)
        d.m_unitName[c][0] = kDegC;
    return d;
}

TEST(SampleTime, PatternsSegmentsAndDaylightSaving) {
    const DateTime a{2018, 10, 28, 1, 30, 0}; // Europe/Berlin leaves summer time at 03:00 CEST
    const DateTime b{2019, 3, 31, 1, 59, 0};  // and enters it at 02:00 CET
    for (int format : {0, 1, 2, 3}) {
        // Three hourly readings from 01:30, then two at two-minute steps from 01:59. Reading
        // indexes run on across segments, so index 3 is the second segment's first reading.
        const CDataloggerDoc d = Segments("W2_1", format, {{3, 3600, a}, {2, 120, b}});
        // Texts carry a leading space. Over the changes, the second and third readings both show
        // 02:30, and 01:59 plus two minutes shows 03:01. Format 3 gives no text, and index 5 gives
        // none in any format.
        const char* expected[4][6] = {
            {" 18-10-28 01:30:00", " 18-10-28 02:30:00", " 18-10-28 02:30:00", " 19-03-31 01:59:00",
             " 19-03-31 03:01:00", ""},
            {" 28/10/18 01:30:00", " 28/10/18 02:30:00", " 28/10/18 02:30:00", " 31/03/19 01:59:00",
             " 31/03/19 03:01:00", ""},
            {" 10/28/18 01:30:00", " 10/28/18 02:30:00", " 10/28/18 02:30:00", " 03/31/19 01:59:00",
             " 03/31/19 03:01:00", ""},
            {"", "", "", "", "", ""},
        };
        for (std::uint64_t g = 0; g < 6; ++g)
            EXPECT_EQ(SampleTimeText(d, g).toStdString(), expected[format][g])
                << format << " " << g;
    }
}

TEST(SegmentFigures, StartEndAndLogTime) {
    // 8640 readings every 10 s make exactly 86400 s. The end is the last reading, start plus 8639
    // × 10 s = 23:59:50, while the logging time is count × interval, one day. The second segment's
    // 90 minutes end at 01:29:00.
    const CDataloggerDoc d =
        Segments("W4_1", 0, {{8640, 10, {2020, 2, 28, 0, 0, 0}}, {90, 60, {2020, 3, 1, 0, 0, 0}}});
    EXPECT_EQ(StartTimeText(d, 0), " 20-02-28 00:00:00");
    EXPECT_EQ(EndTimeText(d, 0), " 20-02-28 23:59:50");
    EXPECT_EQ(LogTimeText(d, 0), "1Day 0Hour 0Minute 0Second");
    EXPECT_EQ(EndTimeText(d, 1), " 20-03-01 01:29:00");
    EXPECT_EQ(LogTimeText(d, 1), "0Day 1Hour 30Minute");
    EXPECT_EQ(LogTimeText(30, 3600), "1Day 6Hour");
    EXPECT_EQ(LogTimeText(1, 59), "0Day 0Hour 0Minute 59Second");
    EXPECT_EQ(LogTimeText(0, 60), "0Day 0Hour 0Minute");
    // 260096 × 65535 s is about 1.7e10, beyond 32 bits, and yields 197284 days and 14 hours.
    EXPECT_EQ(LogTimeText(260096, 65535), "197284Day 14Hour"); // no overflow at the limits
    EXPECT_EQ(StartTimeText(d, 5), "");
}

TEST(ChannelTexts, SummaryAndExportVariants) {
    // W4, channel 0 has a reading below -1000: the summary hides its average, the export not.
    CDataloggerDoc d = Segments("W4_1", 0, {{3, 60, {2021, 1, 2, 3, 4, 5}}}, 2);
    d.Value(0, 0) = 20.0f;
    // -1001 lies below -1000, so the summary withholds the average while the export prints the
    // stored -959 / 3 = -319.67.
    d.Value(1, 0) = -1001.0f;
    d.Value(2, 0) = 22.0f;
    // Maximum 22 at index 2 and minimum 20 at index 0. Their times come from these indexes, e.g.
    // 03:04:05 + 2 × 60 s = 03:06:05.
    d.m_segments[0].channels[0] = {Extremes{22.0f, 2, 20.0f, 0}, (20.0f - 1001.0f + 22.0f) / 3};
    // Channel 1 never read a valid value.
    for (std::uint64_t g = 0; g < 3; ++g)
        d.Value(g, 1) = -3276.8f;
    // No extremes for channel 1, so its maximum and minimum show ---- and its alarm texts are
    // empty.
    d.m_segments[0].channels[1] = {std::nullopt, -3276.8f};
    d.m_alarmEnabled[0] = {1, 1};
    d.m_header.setAlarmLow(0, 5);
    d.m_header.setAlarmHigh(0, 30);

    const ChannelTexts s = MakeChannelTexts(d, 0, 0, TextVariant::Summary);
    // Value and time are joined by ' @ ' and the time text's own leading space, hence two spaces.
    EXPECT_EQ(s.maximum, "22.00" + kDegC + " @  21-01-02 03:06:05");
    EXPECT_EQ(s.minimum, "20.00" + kDegC + " @  21-01-02 03:04:05");
    EXPECT_EQ(s.average, "----");
    EXPECT_EQ(s.averageState, ReadingState::Invalid);
    // Limits show one decimal and a space before the unit. The export puts a label in front.
    EXPECT_EQ(s.highAlarm, "30.0 " + kDegC);
    EXPECT_EQ(s.lowAlarm, "5.0 " + kDegC);
    const ChannelTexts e = MakeChannelTexts(d, 0, 0, TextVariant::Export);
    EXPECT_EQ(e.average, "-319.67" + kDegC);
    EXPECT_EQ(e.averageState, ReadingState::Valid);
    EXPECT_EQ(e.highAlarm, "High Alarm Value:30.0 " + kDegC);
    EXPECT_EQ(e.lowAlarm, "Low Alarm Value:5.0 " + kDegC);

    const ChannelTexts none = MakeChannelTexts(d, 0, 1, TextVariant::Summary);
    EXPECT_EQ(none.maximum, "----");
    EXPECT_EQ(none.minimum, "----");
    EXPECT_TRUE(none.highAlarm.isEmpty());
    EXPECT_TRUE(none.lowAlarm.isEmpty());
}

TEST(ChannelTexts, OverloadedIlluminance) {
    CDataloggerDoc d = Segments("PHOTOPROBE_1", 0, {{2, 1, {2022, 6, 1, 12, 0, 0}}});
    d.m_unitName[0][0] = "Lux";
    // A stored 5000 is shown as OL followed by the unit. The summary hides the average, while the
    // export shows it as OL with an Overload state.
    d.m_segments[0].channels[0] = {Extremes{5000, 1, 5000, 0}, 5000.0f};
    const ChannelTexts s = MakeChannelTexts(d, 0, 0, TextVariant::Summary);
    EXPECT_EQ(s.maximum, "OLLux @  22-06-01 12:00:01");
    EXPECT_EQ(s.minimum, s.maximum);
    EXPECT_EQ(s.average, "----");
    EXPECT_EQ(s.averageState, ReadingState::Invalid);
    const ChannelTexts e = MakeChannelTexts(d, 0, 0, TextVariant::Export);
    EXPECT_EQ(e.average, "OLLux");
    EXPECT_EQ(e.averageState, ReadingState::Overload);
    EXPECT_EQ(e.minimum, "OLLux @  22-06-01 12:00:00");
}

TEST(ChannelTexts, EmptySegmentAndBadIndexes) {
    // A segment with no readings has no end time and an invalid average. Segment 7 and channel 4
    // are out of range and give empty texts.
    CDataloggerDoc d = Segments("590B_1", 0, {{0, 60, {2022, 6, 1, 12, 0, 0}}});
    const ChannelTexts s = MakeChannelTexts(d, 0, 0, TextVariant::Summary);
    EXPECT_EQ(s.average, "----");
    EXPECT_EQ(s.averageState, ReadingState::Invalid);
    EXPECT_EQ(EndTimeText(d, 0), "");
    EXPECT_TRUE(MakeChannelTexts(d, 7, 0, TextVariant::Summary).maximum.isEmpty());
    EXPECT_TRUE(MakeChannelTexts(d, 0, 4, TextVariant::Summary).maximum.isEmpty());
}

// The header keeps the field the logger reported; every reader of a limit gets the signed
// number that was configured, by the width of the model's field.
TEST(AlarmLimits, ReadAsTwosComplementOfTheModelsFieldWidth) {
    // Field widths follow from the cases. 0x00FB reads as -5 for 590B, an 8-bit field, while
    // 0xFFF6 reads as -10 for 590QX and 0xFC18 as -1000 for K63, which are 16-bit. An unknown
    // model reads 0xFFFF as -1.
    const struct {
        const char* instrument;
        std::uint16_t field;
        int value;
        const char* summary;
    } cases[] = {
        {"590QX_1", 0xFFF6, -10, "-10.0 "},     {"V7260_1", 0x8000, -32768, "-32768.0 "},
        {"590QX_1", 0x7FFF, 32767, "32767.0 "}, {"590B_1", 0x00FB, -5, "-5.0 "},
        {"590B_1", 0x0050, 80, "80.0 "},        {"K63_1", 0xFC18, -1000, "-1000.0 "},
        {"K63_1", 1000, 1000, "1000.0 "},       {"NOSUCH_1", 0xFFFF, -1, "-1.0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instrument + std::string(" ") + std::to_string(c.field));
        CDataloggerDoc d = Segments(c.instrument, 0, {{1, 60, {2021, 1, 2, 3, 4, 5}}});
        d.m_alarmEnabled[0] = {1, 1};
        d.m_header.setAlarmLow(0, c.field);
        d.m_header.setAlarmHigh(0, c.field);
        EXPECT_EQ(AlarmLimitValue(d, 0, AlarmEdge::Low), c.value);
        EXPECT_EQ(AlarmLimitValue(d, 0, AlarmEdge::High), c.value);
        // The stored bytes stay as reported.
        EXPECT_EQ(d.m_header.alarmLow(0), c.field);
        const ChannelTexts s = MakeChannelTexts(d, 0, 0, TextVariant::Summary);
        EXPECT_EQ(s.lowAlarm, QString::fromLatin1(c.summary) + kDegC);
        EXPECT_EQ(s.highAlarm, QString::fromLatin1(c.summary) + kDegC);
        const ChannelTexts e = MakeChannelTexts(d, 0, 0, TextVariant::Export);
        EXPECT_EQ(e.lowAlarm, "Low Alarm Value:" + QString::fromLatin1(c.summary) + kDegC);
    }
    CDataloggerDoc d = Segments("590QX_1", 0, {{1, 60, {2021, 1, 2, 3, 4, 5}}});
    // A channel index out of range, negative or past the channels, yields 0.
    EXPECT_EQ(AlarmLimitValue(d, -1, AlarmEdge::Low), 0);
    EXPECT_EQ(AlarmLimitValue(d, 5, AlarmEdge::High), 0);
}

// A 590QX channel whose thermocouple was open throughout has no statistics to show.
TEST(ChannelTexts, QXChannelWithoutValidReading) {
    CDataloggerDoc d = Segments("590QX_1", 0, {{2, 60, {2021, 1, 2, 3, 4, 5}}});
    // Both readings are -300 and no extremes are stored, so neither variant shows a maximum,
    // minimum or average.
    d.Value(0, 0) = d.Value(1, 0) = -300.0f;
    d.m_segments[0].channels[0] = {};
    for (TextVariant v : {TextVariant::Summary, TextVariant::Export}) {
        const ChannelTexts t = MakeChannelTexts(d, 0, 0, v);
        EXPECT_EQ(t.maximum, "----");
        EXPECT_EQ(t.minimum, "----");
        EXPECT_EQ(t.average, "----");
        EXPECT_EQ(t.averageState, ReadingState::Invalid);
    }
}

} // namespace
} // namespace qdl

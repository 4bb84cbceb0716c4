/*
 * Checks BuildSettingsFrame, which packs LoggerSettings, a model code and a clock time into the
 * byte frame sent to a logger, and returns nothing for models that have no frame. Each
 * parameterized case builds one model's frame from a fixed example and compares the sent bytes to
 * an expected list, also requiring the unused tail of the buffer to stay zero. The single tests
 * probe bit fields, the cutting of over-wide values, the clamping of the rate and the model codes
 * that get no frame.
 */
#include "settingsframe.h"

#include "fixedclock.h"
#include "qstringprint.h"

#include <gtest/gtest.h>

#include <vector>

namespace qdl::testing {
namespace {

// Widens the sent bytes to int so that a mismatch prints as numbers and compares against the int
// literal lists.
std::vector<int> Bytes(const SettingsFrame& f) {
    return {f.Sent().begin(), f.Sent().end()};
}

// Fields not set here keep LoggerSettings' defaults.
LoggerSettings K63Example() {
    LoggerSettings s;
    s.sampleRateText = "10";
    s.timeUnit = kUnitMinute;
    s.highAlarm = "1000";
    s.lowAlarm = "400";
    s.dateFormat = kDateYmd;
    s.highAlarmEnabled = 1;
    s.autoPowerOff = 1;
    s.overwriteWhenFull = 0;
    s.autoStart = 1;
    return s;
}

LoggerSettings PhotoprobeExample() {
    LoggerSettings s;
    s.sampleRateText = "30";
    s.timeUnit = kUnitSecond;
    s.dateFormat = kDateMdy;
    s.overwriteWhenFull = 1;
    s.autoPowerOff = 0;
    s.autoStart = 0;
    s.unitIndex[0] = 1; // "FC"
    return s;
}

LoggerSettings QxExample() {
    LoggerSettings s;
    s.sampleRateText = "5";
    s.timeUnit = kUnitMinute;
    s.dateFormat = kDateDmy;
    s.unitIndex[0] = 1; // TK1 in °F
    s.autoStart = 1;
    s.ledFlashCycle = 2;
    s.channelLowAlarm = {-10, 0};
    s.channelHighAlarm = {85, 200};
    s.channelLowAlarmEnabled = {1, 0};
    s.channelHighAlarmEnabled = {1, 1};
    return s;
}

LoggerSettings BExample() {
    LoggerSettings s;
    s.sampleRateText = "1";
    s.timeUnit = kUnitMinute;
    s.dateFormat = kDateMdy;
    s.recordHumidity = 1;
    s.ledFlashCycle = 1;
    s.channelLowAlarm = {-20, 0};
    s.channelHighAlarm = {8, 80};
    s.channelLowAlarmEnabled = {1, 0};
    s.channelHighAlarmEnabled = {1, 1};
    s.alarmDelay = 5;
    return s;
}

// name labels the test case; model is the code passed to BuildSettingsFrame.
struct FrameCase {
    const char* name;
    const char* model;
    LoggerSettings settings;
    std::vector<int> expected;
};

// gtest prints a failing parameter through this function, so a failure names the case instead of
// dumping its fields.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SettingsFrameTest, MatchesLayoutByteForByte) {
    const auto& c = GetParam();
    const auto frame = BuildSettingsFrame(c.settings, QString::fromLatin1(c.model), kClock);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Bytes(*frame), c.expected);
    // Bytes past the sent length stay zero (the buffer is zero-filled).
    for (std::size_t i = frame->length; i < frame->bytes.size(); ++i)
        EXPECT_EQ(frame->bytes[i], 0) << i;
}

// The 590QX and V7260 cases share this list, because the same settings must give the same frame on
// both models.
std::vector<int> V7260Expected() {
    return {0xF0, 0xFF, 0x4D, 0x0B, 0x2C, 0x01, 0xF6, 0xFF, 0x55, 0x00,
            0x00, 0x00, 0xC8, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09};
}

INSTANTIATE_TEST_SUITE_P(
    Models, SettingsFrameTest,
    ::testing::Values(FrameCase{"K63",
                                "K63",
                                K63Example(),
                                {0xF0, 0xFF, 0x58, 0x02, 0xE8, 0x03, 0x90, 0x01, 0x0F, 0x06, 0x1E,
                                 0x0E, 0x05, 0x09, 0x98}},
                      FrameCase{"PHOTOPROBE",
                                "PHOTOPROBE",
                                PhotoprobeExample(),
                                {0xF0, 0xFF, 0x1E, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09, 0x29,
                                 0x00, 0x00, 0x00, 0x00}},
                      FrameCase{"QX", "590QX", QxExample(), V7260Expected()},
                      FrameCase{"V7260", "V7260", QxExample(), V7260Expected()},
                      FrameCase{"B",
                                "590B",
                                BExample(),
                                {0xF0, 0xFF, 0x32, 0x0B, 0x3C, 0x00, 0xEC, 0x08, 0x00, 0x50, 0x0F,
                                 0x06, 0x1E, 0x0E, 0x05, 0x09, 0x2C, 0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFrame, Year2100IsSentAs100) {
    // As a two-digit year 2100 would be 0, so the expected 100 shows that byte 8 holds the years
    // past 2000.
    const auto frame = BuildSettingsFrame(K63Example(), u"K63", {2100, 1, 2, 3, 4, 5});
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bytes[8], 100);
}

TEST(SettingsFrame, K63UnitFlagComesFromTemperatureChannel) {
    LoggerSettings s = K63Example();
    s.unitIndex[0] = 1; // CO2 has one unit; its index does not reach the frame
    // Bit 0x40 of byte 14 follows unitIndex[1] alone.
    EXPECT_EQ(BuildSettingsFrame(s, u"K63", kClock)->bytes[14] & 0x40, 0);
    s.unitIndex[1] = 1; // Temperature in °F
    EXPECT_EQ(BuildSettingsFrame(s, u"K63", kClock)->bytes[14] & 0x40, 0x40);
}

TEST(SettingsFrame, LedCycleFillsBitsFiveAndSix) {
    LoggerSettings s = QxExample();
    s.ledFlashCycle = 3;
    // A cycle of 3 sets both bits, since 3 << 5 is 0x60, and a cycle of 0 clears them.
    EXPECT_EQ(BuildSettingsFrame(s, u"590QX", kClock)->bytes[2] & 0x60, 0x60);
    s.ledFlashCycle = 0;
    EXPECT_EQ(BuildSettingsFrame(s, u"590QX", kClock)->bytes[2] & 0x60, 0);
}

TEST(SettingsFrame, ValuesTooWideAreCutToTheirField) {
    LoggerSettings b = BExample();
    b.timeUnit = kUnitHour;
    b.alarmDelay = 10000;        // 36,000,000 s: its low 16 bits
    b.channelHighAlarm[0] = 300; // 8-bit limit field
    b.channelLowAlarm[1] = -300;
    const auto fb = *BuildSettingsFrame(b, u"590B", kClock);
    // 10000 hours is 36,000,000 seconds, or 0x02255100, so byte 16 gets 0x00 and byte 17 gets
    // 0x51.
    const std::uint32_t delay = 10000u * 3600u;
    EXPECT_EQ(fb.bytes[16], delay & 0xFF);
    EXPECT_EQ(fb.bytes[17], (delay >> 8) & 0xFF);
    // 300 keeps only its low byte, 44, and -300 becomes 212 as an unsigned byte.
    EXPECT_EQ(fb.bytes[7], 300 & 0xFF);
    EXPECT_EQ(fb.bytes[8], static_cast<std::uint8_t>(-300));

    // A delay of any size never overflows the arithmetic.
    b.alarmDelay = 2147483647;
    // INT_MAX hours expressed in seconds does not fit in 32 bits, yet a frame must still be built.
    EXPECT_TRUE(BuildSettingsFrame(b, u"590B", kClock));

    LoggerSettings k = K63Example();
    k.highAlarm = "70000"; // 16-bit field
    k.lowAlarm = "-1";
    k.dateFormat = 6; // two bits
    const auto fk = *BuildSettingsFrame(k, u"K63", kClock);
    // The alarm limits are 16-bit little-endian words, so 70000 becomes 4464 and -1 becomes
    // 0xFFFF.
    EXPECT_EQ(fk.bytes[4] | fk.bytes[5] << 8, 70000 & 0xFFFF);
    EXPECT_EQ(fk.bytes[6] | fk.bytes[7] << 8, 0xFFFF);
    // The date format has two bits, so 6 is sent as 2.
    EXPECT_EQ(fk.bytes[14] & 0x07, 6 & 3);
}

TEST(SettingsFrame, RateIsClampedAsTheEditWouldBe) {
    LoggerSettings s = K63Example();
    s.timeUnit = kUnitSecond;
    s.sampleRateText = "1";
    // One second is below the lowest rate that is accepted, so 2 is sent.
    EXPECT_EQ(BuildSettingsFrame(s, u"K63", kClock)->bytes[2], 2);
    s.timeUnit = kUnitHour;
    s.sampleRateText = "99";
    const auto f = *BuildSettingsFrame(s, u"K63", kClock);
    // 99 hours is cut to 12 hours, which is 43200 seconds, read as a little-endian 16-bit word
    // from bytes 2 and 3.
    EXPECT_EQ(f.bytes[2] | f.bytes[3] << 8, 12 * 3600);
}

TEST(SettingsFrame, ModelsWithoutSettingsFrameGetNone) {
    // Model codes match with case: lowercase "k63" gets no frame, just like W2, W4, the empty code
    // and "590".
    for (const char16_t* code : {u"W2", u"W4", u"k63", u"", u"590"})
        EXPECT_FALSE(BuildSettingsFrame(K63Example(), code, kClock))
            << QStringView(code).toString().toStdString();
}

} // namespace
} // namespace qdl::testing

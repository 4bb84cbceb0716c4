// Settings frames taking effect: the acknowledgement, then a header that shows the new
// clock, interval, date format, units and alarms, and automatic start meaning recording.
#include "simtestsupport.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using sim::LoggerConfig;
using sim::LoggerEmulator;

// One model's settings frame together with what it must produce: the header's interval, date
// format and channel count, the record's unit indices and alarm switches, the decoded alarm
// limits, and whether the status answer reports recording afterwards.
struct SettingsCase {
    const char* code;
    std::vector<std::uint8_t> frame;
    std::uint16_t interval;
    int dateFormat;
    std::array<std::uint8_t, 3> unitIndex;
    std::array<std::array<bool, 2>, 2> alarms;
    // Index 2 * ch is channel ch's low limit and 2 * ch + 1 its high limit, so channel 1 reads
    // entries 2 and 3.
    std::array<std::uint16_t, 4> limits; // low 0, high 0, low 1, high 1 as decoded
    bool recording;                      // automatic start
    int channels;
};

// The frames the settings dialogs build for 2015-06-30 14:05:09.
const SettingsCase kCases[] = {
    {"K63",
     {0xF0, 0xFF, 0x58, 0x02, 0xE8, 0x03, 0x90, 0x01, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09, 0x98},
     600,
     0,
     {0, 0, 0},
     {{{0, 1}, {0, 0}}},
     {400, 1000, 0, 0},
     true,
     3},
    {"PHOTOPROBE",
     {0xF0, 0xFF, 0x1E, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09, 0x29, 0x00, 0x00, 0x00, 0x00},
     30,
     2,
     {1, 0, 0},
     {{{0, 0}, {0, 0}}},
     {0, 0, 0, 0},
     false,
     1},
    {"590QX",
     {0xF0, 0xFF, 0x4D, 0x0B, 0x2C, 0x01, 0xF6, 0xFF, 0x55, 0x00,
      0x00, 0x00, 0xC8, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09},
     300,
     1,
     {1, 1, 1},
     {{{1, 1}, {0, 1}}},
     {0xFFF6, 85, 0, 200},
     true,
     4},
    {"V7260",
     {0xF0, 0xFF, 0x4D, 0x0B, 0x2C, 0x01, 0xF6, 0xFF, 0x55, 0x00,
      0x00, 0x00, 0xC8, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09},
     300,
     1,
     {1, 1, 1},
     {{{1, 1}, {0, 1}}},
     {0xFFF6, 85, 0, 200},
     true,
     4},
    {"590B",
     {0xF0, 0xFF, 0x32, 0x0B, 0x3C, 0x00, 0xEC, 0x08, 0x00, 0x50, 0x0F, 0x06, 0x1E, 0x0E, 0x05,
      0x09, 0x2C, 0x01},
     60,
     2,
     {0, 0, 0},
     {{{1, 1}, {0, 1}}},
     {0xEC, 8, 0, 80},
     false,
     2},
};

// Each case gets a fresh emulator that already holds 500 samples at memory position 40, so a first
// sample of 0 and a start equal to the sent clock both show that the frame began a new recording.
TEST(EmulatorSettings, FrameTakesEffectInTheNextHeader) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        LoggerConfig config;
        config.modelCode = QString::fromLatin1(c.code);
        config.sampleCount = 500;
        config.memoryPosition = 40;
        config.recordHumidity = false; // the 590B frame turns humidity recording on
        LoggerEmulator emu(config);
        // An ASSERT inside the loop ends the whole test, so a frame of the wrong length also skips
        // every later case.
        ASSERT_EQ(c.frame.size(), static_cast<std::size_t>(emu.Model().frameLength));

        // The frame is answered only with the four-byte acknowledgement 0x1E 0 0 0, and the log
        // counts exactly one settings frame.
        EXPECT_EQ(Joined(emu.Receive(c.frame)), (std::vector<std::uint8_t>{0x1E, 0, 0, 0}));
        EXPECT_EQ(emu.Log().Counters().settingsFrames, 1);
        const auto status = Joined(emu.Receive(StatusRequest(emu.Model())));
        ASSERT_FALSE(status.empty());
        // A status answer starting with 0xEA counts as recording, and must match the case's
        // automatic-start flag.
        EXPECT_EQ(status[0] == 0xEA, c.recording);
        emu.SetRecording(false); // the REC button

        // This runs the status request, the header decoding and the block reads, so everything
        // checked below comes through the same decoder the downloads use.
        const Download d = RunDownload(emu);
        ASSERT_EQ(d.decoded.status, DecodeStatus::Ok);
        const LoggerHeader& h = d.decoded.header;
        EXPECT_EQ(h.interval(), c.interval);
        EXPECT_EQ(h.dateFormat(), c.dateFormat);
        EXPECT_EQ(h.channelCount(), c.channels);
        // The clock sent becomes the start of the new recording.
        EXPECT_EQ((DateTime{h.startYear(), h.startMonth(), h.startDay(), h.startHour(),
                            h.startMinute(), h.startSecond()}),
                  (DateTime{2015, 6, 30, 14, 5, 9}));
        EXPECT_EQ(d.decoded.firstSample, 0u);
        // All three unit indices are checked even for a one-channel model, where the table expects
        // zeros for the unused channels.
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(d.record.unitIndex[ch], c.unitIndex[ch]) << "channel " << ch;
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(d.record.alarmEnabled[ch], c.alarms[ch]) << "channel " << ch;
            EXPECT_EQ(h.alarmLow(ch), c.limits[2 * ch]);
            EXPECT_EQ(h.alarmHigh(ch), c.limits[2 * ch + 1]);
        }
        // The downloaded image must equal the emulator's own image, and the emulator's first truth
        // segment must carry the new interval.
        EXPECT_EQ(d.image, emu.Image());
        EXPECT_EQ(emu.Truth().segments.at(0).interval, c.interval);
        EXPECT_TRUE(emu.Log().Violations().empty());
    }
}

// kCases[4] is the 590B row, so reordering the table breaks this test. The frame's alarm delay,
// LED cycle, humidity and auto-start values land only in the emulator's configuration, which is
// where they are read back.
TEST(EmulatorSettings, StoredOnlySettingsAreKept) {
    LoggerConfig config;
    config.modelCode = QStringLiteral("590B");
    LoggerEmulator emu(config);
    emu.Receive(kCases[4].frame);
    EXPECT_EQ(emu.Config().alarmDelaySeconds, 300);
    EXPECT_EQ(emu.Config().ledFlashCycle, 1);
    EXPECT_TRUE(emu.Config().recordHumidity);
    EXPECT_FALSE(emu.Config().autoStart);
}

// A refused frame gets no reply bytes at all, logs exactly one violation of the expected kind, and
// leaves both the interval and the memory image as they were.
TEST(EmulatorSettings, UnusableFramesAreRefusedWithoutAnswer) {
    struct Case {
        const char* code;
        std::vector<std::uint8_t> frame;
        sim::ViolationKind kind;
    };
    const Case cases[] = {
        // The thermocouple loggers take no settings.
        {"W2",
         {0xF0, 0xFF, 0x58, 0x02, 0xE8, 0x03, 0x90, 0x01, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09, 0x98},
         sim::ViolationKind::SettingsRefused},
        // Month 13.
        {"K63",
         {0xF0, 0xFF, 0x58, 0x02, 0xE8, 0x03, 0x90, 0x01, 0x0F, 0x0D, 0x1E, 0x0E, 0x05, 0x09, 0x98},
         sim::ViolationKind::BadSettings},
    };
    for (const auto& c : cases) {
        LoggerConfig config;
        config.modelCode = QString::fromLatin1(c.code);
        LoggerEmulator emu(config);
        const auto imageBefore = emu.Image();
        EXPECT_TRUE(Joined(emu.Receive(c.frame)).empty()) << c.code;
        EXPECT_EQ(emu.Log().ViolationCount(c.kind), 1) << c.code;
        // The interval must still equal the value the emulator was built with.
        EXPECT_EQ(emu.Config().interval, config.interval) << c.code;
        EXPECT_EQ(emu.Image(), imageBefore) << c.code;
    }
}

} // namespace
} // namespace qdl::testing

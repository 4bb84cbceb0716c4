// Settings written through the real port: the logger acknowledges, and a download
// afterwards carries the new interval, units and alarms.
#include "e2erig.h"
#include "settingslogic.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// Bounds both the wait for the acknowledgement and the download that follows.
constexpr std::chrono::milliseconds kSettingsLimit{60000};

struct Case {
    QString model;
    // Applied to the settings logic after Load and before Ok, the same way the dialog's controls
    // would change it.
    std::function<void(SettingsLogic&)> edit;
    int interval;                           // seconds, as the dataset should show it
    std::vector<int> units;                 // unit index per channel afterwards
    std::vector<std::array<int, 2>> alarms; // [low, high] per channel afterwards
    std::vector<std::array<int, 2>> limits; // [low, high] where an alarm is on
    // The exact message the session must show once the logger has acknowledged the settings.
    QString ack;
};

class SettingsThenDownload : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsThenDownload, DatasetShowsTheNewSettings) {
    const Case& c = GetParam();
    E2eRig rig;
    sim::LoggerConfig config;
    config.modelCode = c.model;
    config.serialNumber = QStringLiteral("CFG01");
    config.sampleCount = 50;
    ASSERT_EQ(rig.Start(config), QString());

    // Create gives nothing for a model it does not know, and then the assertion stops the test.
    auto logic = SettingsLogic::Create(c.model);
    ASSERT_TRUE(logic);
    logic->Load(IniDocument(), CurrentClockTime());
    logic->Form().autoStart = 0; // a logger set to start by itself would refuse the download
    c.edit(*logic);
    // Without a frame, Ok refused the form, and its message says why.
    const OkOutcome ok = logic->Ok(CurrentClockTime());
    ASSERT_TRUE(ok.frame) << ok.message.toStdString();
    rig.session.SendSettings(ok.frame->Sent());
    // Waits for the first message the session shows, which must be the acknowledgement text.
    const auto ack = rig.WaitForMessage(kSettingsLimit);
    ASSERT_TRUE(ack);
    EXPECT_EQ(*ack, c.ack);

    // The acknowledgement is removed before the download, so that only the download's own messages
    // remain.
    rig.messages.shown.clear();
    ASSERT_EQ(rig.Download(kSettingsLimit), DownloadOutcome::Ok)
        << rig.session.LastMessage().toStdString();
    ASSERT_EQ(rig.docs.size(), 1u);
    const CDataloggerDoc& doc = *rig.docs[0];
    // The first segment shows the new interval in seconds: K63 at 2 minutes gives 120 and 590QX at
    // 1 hour gives 3600.
    EXPECT_EQ(doc.m_segments.at(0).interval, static_cast<std::uint32_t>(c.interval));
    for (std::size_t ch = 0; ch < c.units.size(); ++ch)
        EXPECT_EQ(doc.m_unitIndex[ch], c.units[ch]) << "channel " << ch;
    for (std::size_t ch = 0; ch < c.alarms.size(); ++ch) {
        EXPECT_EQ(doc.m_alarmEnabled[ch][0], static_cast<unsigned>(c.alarms[ch][0])) << ch;
        EXPECT_EQ(doc.m_alarmEnabled[ch][1], static_cast<unsigned>(c.alarms[ch][1])) << ch;
        // Limits are compared only where an alarm is on; the header's limit for an alarm that is
        // off is not checked.
        if (c.alarms[ch][0]) {
            EXPECT_EQ(doc.m_header.alarmLow(static_cast<int>(ch)),
                      static_cast<std::uint16_t>(c.limits[ch][0]));
        }
        if (c.alarms[ch][1]) {
            EXPECT_EQ(doc.m_header.alarmHigh(static_cast<int>(ch)),
                      static_cast<std::uint16_t>(c.limits[ch][1]));
        }
    }
}

// Sets the rate text and unit, then calls the handler that reacts to a change of either.
void Rate(SettingsLogic& l, int rate, int unit) {
    l.Form().sampleRateText = QString::number(rate);
    l.Form().timeUnit = unit;
    l.OnRateOrUnitChanged();
}

// Switches a channel's alarm on with a limit through the dialog's handlers.
void Alarm(SettingsLogic& l, int listIndex, AlarmSide side, int value) {
    // The channel is selected first so that the check and text handlers that follow apply to that
    // channel; each field is set before its handler runs.
    l.Form().selectedChannel = listIndex;
    l.OnChannelSelected();
    (side == AlarmSide::High ? l.Form().highAlarmEnabled : l.Form().lowAlarmEnabled) = 1;
    l.OnAlarmCheckClicked(side);
    (side == AlarmSide::High ? l.Form().highAlarm : l.Form().lowAlarm) = QString::number(value);
    l.OnAlarmTextChanged(side);
}

const QString kPressAny =
    QStringLiteral("To start the recording session press any button on the DATA LOGGER.");

INSTANTIATE_TEST_SUITE_P(
    E2e, SettingsThenDownload,
    ::testing::Values(
        Case{"K63",
             [](SettingsLogic& l) {
                 Rate(l, 2, kUnitMinute);
                 // Set directly on the form, so only the second channel's unit changes and the
                 // expected units are {0, 1, 0}.
                 l.Form().unitIndex[1] = 1;
                 Alarm(l, 0, AlarmSide::High, 1500);
             },
             120,
             {0, 1, 0},
             {{0, 1}},
             {{0, 1500}},
             QString::fromUtf16(
                 u"Dr\u00fccken Sie die HOLD-Taste und halten Sie diese f\u00fcr ca. 2 Sekunden "
                 u"gedr\u00fcckt, bis \"REC\" im Display angezeigt wird. Dadurch starten Sie den "
                 u"Logging-Prozess.")},
        Case{"PHOTOPROBE",
             [](SettingsLogic& l) {
                 Rate(l, 30, kUnitSecond);
                 l.Form().unitIndex[0] = 1;
             },
             30,
             {1},
             {{0, 0}},
             {{0, 0}},
             QStringLiteral("To start the recording session press REC button on the DATA LOGGER.")},
        Case{"590QX",
             [](SettingsLogic& l) {
                 Rate(l, 1, kUnitHour);
                 l.Form().selectedChannel = 0;
                 l.OnChannelSelected();
                 // Unit 1 is chosen through the handler for channel 0, while 590QX expects units
                 // {1, 1, 1, 0} afterwards.
                 l.OnUnitSelected(1);
                 // Both alarms go on list entry 1, and the dataset must then show channel 1 with
                 // alarms {1, 1} and limits 5 and 80.
                 Alarm(l, 1, AlarmSide::Low, 5);
                 Alarm(l, 1, AlarmSide::High, 80);
             },
             3600,
             {1, 1, 1, 0},
             {{0, 0}, {1, 1}},
             {{0, 0}, {5, 80}},
             kPressAny},
        Case{"590B",
             [](SettingsLogic& l) {
                 Rate(l, 5, kUnitSecond);
                 // List entry 0 with a high limit of 30 must show as channel 0 with alarms {0, 1},
                 // leaving channel 1 off.
                 Alarm(l, 0, AlarmSide::High, 30);
             },
             5,
             {0, 0},
             {{0, 1}, {0, 0}},
             {{0, 30}, {0, 0}},
             kPressAny}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.model.toStdString(); });

} // namespace
} // namespace qdl::testing

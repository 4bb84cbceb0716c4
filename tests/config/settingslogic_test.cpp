/*
 * Tests the per-model settings dialog logic by creating a SettingsLogic for a model name, loading
 * remembered values from an INI file in a temporary folder against a fixed clock, and then editing
 * Form() the way the dialog would. Each form edit comes first and the matching On... handler is
 * called after it, because the handlers read the form fields the test has just set. Ok then
 * returns an OkOutcome: the frame bytes to send, the entries to remember, a message, whether the
 * dialog closes, and any refusal. A test that reopens the model after OkAndRemember sees only what
 * the file kept.
 */
#include "coldchainsettingslogic.h"
#include "rememberedsettings.h"
#include "settingslogic.h"

#include "fixedclock.h"
#include "qstringprint.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// One dialog run against a remembered-settings file in a temporary folder.
class SettingsLogicTest : public ::testing::Test {
protected:
    // The temporary folder starts empty for each test, so Open sees first-run defaults unless the
    // test writes the file first. It is declared before file because file's initialiser calls
    // dir.filePath, and members are built in declaration order.
    QTemporaryDir dir;
    IniFile file{dir.filePath("QUORVANELOGGER.ini")};

    // Mimics opening the dialog: Create picks the logic for the model name, and Load takes the
    // file's current entries; with kClock fixed, currentTimeText always reads "06/30/15 14:05:09"
    // in month-day order.
    std::unique_ptr<SettingsLogic> Open(QStringView model) {
        auto logic = SettingsLogic::Create(model);
        EXPECT_TRUE(logic);
        logic->Load(file.Read(), kClock);
        return logic;
    }
    // Mimics pressing OK: Ok only produces the outcome, and the file is written here only when
    // there is something to remember, so a refused OK leaves the file untouched.
    OkOutcome OkAndRemember(const SettingsLogic& logic) {
        OkOutcome outcome = logic.Ok(kClock);
        if (!outcome.remember.empty()) {
            EXPECT_TRUE(file.Write(outcome.remember).ok);
        }
        return outcome;
    }
    // Returns an empty array when the file was never written, so byte comparisons fail visibly
    // rather than throwing.
    QByteArray FileBytes() const {
        QFile f(file.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Log time is sample rate times capacity, split into days, hours, minutes and seconds. For K63, 2
// s times 50568 samples gives 101136 s, which is 1 day (86400), 4 hours (14400), 5 minutes and 36
// seconds. For 590B with humidity, 2 s times 130048 gives 260096 s, which is 3 days, 0 hours, 14
// minutes and 56 seconds.
TEST_F(SettingsLogicTest, FirstRunDefaultsPerDialog) {
    struct Case {
        const char16_t* model;
        int dateFormat;
        const char* clock;
        const char* logTime;
        QStringList channels;
        const char* high;
        const char* low;
        int led;
        int delay;
        int humidity;
    };
    // PHOTOPROBE lists no channels, 590QX alone starts in day-month order, and only 590B starts
    // with a 30 delay and humidity recording on.
    const Case cases[] = {
        {u"K63",
         kDateMdy,
         "06/30/15 14:05:09",
         "1Day 4Hour 5Minute 36Second",
         {"CO2"},
         "100",
         "0",
         0,
         0,
         0},
        {u"PHOTOPROBE",
         kDateMdy,
         "06/30/15 14:05:09",
         "2Day 0Hour 21Minute 20Second",
         {},
         "100",
         "0",
         0,
         0,
         0},
        {u"590QX",
         kDateDmy,
         "30/06/15 14:05:09",
         "1Day 13Hour 32Minute 48Second",
         {"TK1 Temperature", "TK2 Temperature"},
         "50",
         "0",
         1,
         0,
         0},
        {u"590B",
         kDateMdy,
         "06/30/15 14:05:09",
         "3Day 0Hour 14Minute 56Second",
         {"Air Temperature", "Relative Humidity"},
         "50",
         "0",
         1,
         30,
         1},
    };
    for (const Case& c : cases) {
        // Labels every failing expectation with the model name, since all four models share one
        // loop.
        SCOPED_TRACE(QStringView(c.model).toString().toStdString());
        const auto logic = Open(c.model);
        const LoggerSettings& f = logic->Form();
        EXPECT_EQ(f.dateFormat, c.dateFormat);
        EXPECT_EQ(f.currentTimeText, QString::fromLatin1(c.clock));
        EXPECT_EQ(f.sampleRateText, "2");
        EXPECT_EQ(f.timeUnit, kUnitSecond);
        EXPECT_EQ(f.logTimeText, QString::fromLatin1(c.logTime));
        EXPECT_EQ(logic->ChannelNames(), c.channels);
        EXPECT_EQ(f.highAlarm, QString::fromLatin1(c.high));
        EXPECT_EQ(f.lowAlarm, QString::fromLatin1(c.low));
        EXPECT_EQ(f.highAlarmEnabled, 0);
        EXPECT_EQ(f.lowAlarmEnabled, 0);
        EXPECT_FALSE(logic->Controls().highEdit);
        EXPECT_FALSE(logic->Controls().lowEdit);
        EXPECT_EQ(f.overwriteWhenFull, 0);
        EXPECT_EQ(f.autoPowerOff, 0);
        EXPECT_EQ(f.autoStart, 0);
        EXPECT_EQ(f.ledFlashCycle, c.led);
        EXPECT_EQ(f.alarmDelay, c.delay);
        EXPECT_EQ(f.recordHumidity, c.humidity);
    }
}

// K63's alarm check is live from the start. PHOTOPROBE keeps all four alarm controls disabled even
// after its high switch is turned on and a channel is selected, yet its unit choice still reaches
// the frame.
TEST_F(SettingsLogicTest, GeneralDialogListsOnlyCo2AndItsUnit) {
    const auto k63 = Open(u"K63");
    EXPECT_EQ(k63->UnitNames(), QStringList{"ppm"});
    EXPECT_TRUE(k63->Controls().highCheck);

    const auto photo = Open(u"PHOTOPROBE");
    EXPECT_EQ(photo->UnitNames(), (QStringList{"Lux", "FC"}));
    photo->Form().highAlarmEnabled = 1;
    photo->OnAlarmCheckClicked(AlarmSide::High);
    photo->OnChannelSelected();
    const AlarmControls& c = photo->Controls();
    EXPECT_FALSE(c.highCheck || c.lowCheck || c.highEdit || c.lowEdit);
    photo->OnUnitSelected(1);
    // Choosing the second unit sets bit 0x08 of byte 10 in the frame that would be sent.
    EXPECT_EQ(photo->Ok(kClock).frame->bytes[10] & 0x08, 0x08);
}

// The handler reads highAlarmEnabled from the form, so the form field must be set before each
// OnAlarmCheckClicked call.
TEST_F(SettingsLogicTest, HighAlarmSwitchEnablesItsEdit) {
    const auto k63 = Open(u"K63");
    k63->Form().highAlarmEnabled = 1;
    k63->OnAlarmCheckClicked(AlarmSide::High);
    EXPECT_TRUE(k63->Controls().highEdit);
    k63->Form().highAlarmEnabled = 0;
    k63->OnAlarmCheckClicked(AlarmSide::High);
    EXPECT_FALSE(k63->Controls().highEdit);
}

// Ordering rules differ by model. K63 refuses high below low but still remembers the limits and
// closes, and it accepts equal limits. PHOTOPROBE is never checked. The 590 family and V7260 need
// high strictly above low, and on refusal nothing is sent or remembered and the dialog stays open.
TEST_F(SettingsLogicTest, AlarmOrderAtOk) {
    struct Case {
        const char16_t* model;
        const char* high;
        const char* low;
        bool sent;
        bool remembered;
        bool closes;
    };
    const Case cases[] = {
        {u"K63", "10", "20", false, true, true}, // refused, yet remembered
        {u"K63", "20", "20", true, true, true},
        {u"PHOTOPROBE", "10", "20", true, true, true}, // no check at all
        {u"590QX", "20", "20", false, false, false},
        {u"V7260", "19", "20", false, false, false},
        {u"590QX", "21", "20", true, true, true},
        {u"590B", "20", "20", false, false, false},
        {u"590B", "-", "", false, false, false}, // both read as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        const auto logic = Open(c.model);
        logic->Form().highAlarm = QString::fromLatin1(c.high);
        logic->Form().lowAlarm = QString::fromLatin1(c.low);
        const OkOutcome o = logic->Ok(kClock);
        EXPECT_EQ(o.frame.has_value(), c.sent);
        EXPECT_EQ(!o.remember.empty(), c.remembered);
        EXPECT_EQ(o.closeDialog, c.closes);
        // A message appears exactly when no frame is sent, for every case in the table.
        EXPECT_EQ(o.message.isEmpty(), c.sent);
        if (!c.sent) {
            // The 590 family names the channel; the K63 has only one.
            const QString channel = QStringView(c.model) == u"K63" ? QString()
                                    : QStringView(c.model) == u"590B"
                                        ? QStringLiteral("Air Temperature: ")
                                        : QStringLiteral("TK1 Temperature: ");
            // V7260 falls through to the TK1 prefix, the same as 590QX, because its first listed
            // channel is also TK1 Temperature.
            EXPECT_EQ(o.message, channel + "High alarm must be larger than low alarm!");
        }
    }
}

// Follows from the first AlarmOrderAtOk case: the refused K63 pair is written by OkAndRemember and
// comes back on the next Open.
TEST_F(SettingsLogicTest, RejectedK63RemembersTheRejectedLimits) {
    auto k63 = Open(u"K63");
    k63->Form().highAlarm = "10";
    k63->Form().lowAlarm = "20";
    OkAndRemember(*k63);
    k63 = Open(u"K63");
    EXPECT_EQ(k63->Form().highAlarm, "10");
    EXPECT_EQ(k63->Form().lowAlarm, "20");
}

// First-run 590QX writes its sections in a fixed order. Each key is prefixed with the model name,
// and the alarm keys also carry the channel name, space included, so any change in key order or
// spelling breaks this exact comparison.
TEST_F(SettingsLogicTest, Ok590QXWritesExactlyItsKeys) {
    const auto qx = Open(u"590QX");
    ASSERT_TRUE(OkAndRemember(*qx).frame);
    EXPECT_EQ(FileBytes(), "[590QXDATEINFO]\n590QXDATEFORMAT=1\n"
                           "[590QXSAMPRATEINFO]\n590QXSAMPRATE=2\n"
                           "[590QXTIMEUNITINFO]\n590QXTIMEUNIT=0\n"
                           "[590QXCHANNELUNITINFO]\n590QXCHANNELUNIT0=0\n590QXCHANNELUNIT1=0\n"
                           "[590QXALARMINFO]\n"
                           "590QXTK1 TemperatureALARMHICHECK=0\n"
                           "590QXTK1 TemperatureALARMLOWCHECK=0\n"
                           "590QXTK1 TemperatureALARMHI=50\n"
                           "590QXTK1 TemperatureALARMLOW=0\n"
                           "590QXTK2 TemperatureALARMHICHECK=0\n"
                           "590QXTK2 TemperatureALARMLOWCHECK=0\n"
                           "590QXTK2 TemperatureALARMHI=50\n"
                           "590QXTK2 TemperatureALARMLOW=0\n"
                           "[590QXOVERWRITEINFO]\n590QXOVERWRITE=0\n"
                           "[590QXSTARTINFO]\n590QXAUTOSTART=0\n"
                           "[590QXFLASHINFO]\n590QXFLASHTIME=1\n");
}

// 590B adds delay and humidity sections and per-channel alarm keys under its own channel names,
// and it writes no overwrite key and no TK1 keys.
TEST_F(SettingsLogicTest, OkColdChainWritesItsKeysWithoutOverwrite) {
    ASSERT_TRUE(OkAndRemember(*Open(u"590B")).frame);
    const QByteArray bytes = FileBytes();
    for (const char* key :
         {"590BAir TemperatureALARMHI=50", "590BRelative HumidityALARMLOW=0",
          "[590BALARMDELAYTIMEINFO]\n590BALARMDELAYTIME=30", "[590BISRECHUMINFO]\n590BISRECHUM=1",
          "590BFLASHTIME=1", "590BCHANNELUNIT1=0"})
        EXPECT_TRUE(bytes.contains(key)) << key;
    // 590B has no overwrite setting, so its file must hold no key of that kind.
    EXPECT_FALSE(bytes.contains("OVERWRITE"));
    EXPECT_FALSE(bytes.contains("TK1"));
}

// Every key is prefixed with the model name, so a K63 save leaves PHOTOPROBE on its defaults, and
// K63 gets its own values back on reopening.
TEST_F(SettingsLogicTest, ModelsKeepSeparateValues) {
    auto k63 = Open(u"K63");
    k63->Form().dateFormat = kDateYmd;
    k63->Form().sampleRateText = "30";
    k63->Form().autoStart = 1;
    OkAndRemember(*k63);

    const auto photo = Open(u"PHOTOPROBE");
    EXPECT_EQ(photo->Form().dateFormat, kDateMdy);
    EXPECT_EQ(photo->Form().sampleRateText, "2");
    EXPECT_EQ(photo->Form().autoStart, 0);
    k63 = Open(u"K63");
    EXPECT_EQ(k63->Form().dateFormat, kDateYmd);
    EXPECT_EQ(k63->Form().sampleRateText, "30");
    EXPECT_EQ(k63->Form().autoStart, 1);
}

// 590QX keeps high, low, switch state and unit for each channel separately. Selecting a channel
// copies that channel's stored values into the shared form fields, and typing into an edit stores
// the value into the selected channel only.
TEST_F(SettingsLogicTest, ChannelSwitchShowsEachChannelsOwnValues) {
    const auto qx = Open(u"590QX");
    LoggerSettings& f = qx->Form();
    // TK1: reversed limits, high switch on, °F.
    f.highAlarmEnabled = 1;
    qx->OnAlarmCheckClicked(AlarmSide::High);
    f.highAlarm = "5";
    qx->OnAlarmTextChanged(AlarmSide::High);
    f.lowAlarm = "9.7";
    qx->OnAlarmTextChanged(AlarmSide::Low);
    // OnAlarmTextChanged rewrites the text as the integer it stores, so "9.7" becomes "9".
    EXPECT_EQ(f.lowAlarm, "9");
    qx->OnUnitSelected(1);
    // TK2: a typed high limit changes only channel 1.
    f.selectedChannel = 1;
    qx->OnChannelSelected();
    EXPECT_EQ(f.highAlarm, "50");
    EXPECT_EQ(f.highAlarmEnabled, 0);
    EXPECT_FALSE(qx->Controls().highEdit);
    f.highAlarm = "-";
    qx->OnAlarmTextChanged(AlarmSide::High);
    // A lone "-" is left as typed and stores nothing, so channel 1 keeps its previous limit until
    // a number follows.
    EXPECT_EQ(f.highAlarm, "-");
    f.highAlarm = "-12";
    qx->OnAlarmTextChanged(AlarmSide::High);
    f.highAlarm = "120";
    qx->OnAlarmTextChanged(AlarmSide::High);
    EXPECT_EQ(f.channelHighAlarm[0], 5);
    EXPECT_EQ(f.channelHighAlarm[1], 120);
    // Back to TK1.
    f.selectedChannel = 0;
    qx->OnChannelSelected();
    EXPECT_EQ(f.highAlarm, "5");
    EXPECT_EQ(f.lowAlarm, "9");
    EXPECT_EQ(f.highAlarmEnabled, 1);
    EXPECT_TRUE(qx->Controls().highEdit);
    EXPECT_EQ(f.unitIndex[0], 1);
    // With TK2 shown and in order, TK1's reversed limits are still refused; once put in
    // order, each channel travels as stored.
    f.selectedChannel = 1;
    qx->OnChannelSelected();
    // Ok checks every channel, not just the one shown, so TK1's 5 below 9 is still refused while
    // TK2 is on screen.
    EXPECT_FALSE(qx->Ok(kClock).frame);
    f.selectedChannel = 0;
    qx->OnChannelSelected();
    f.highAlarm = "15";
    qx->OnAlarmTextChanged(AlarmSide::High);
    f.selectedChannel = 1;
    qx->OnChannelSelected();
    const auto frame = qx->Ok(kClock).frame;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bytes[6], 9);  // TK1 low
    EXPECT_EQ(frame->bytes[8], 15); // TK1 high
    // TK2's high limit, 120, lands at byte 12.
    EXPECT_EQ(frame->bytes[12], 120);
    EXPECT_EQ(frame->bytes[2] & 0x04, 0x04); // unit flag from TK1
}

// Unlike 590QX, switching 590B channels loads the other channel's switch state (0) but leaves the
// high edit enabled, and the unit list follows the humidity channel.
TEST_F(SettingsLogicTest, ColdChainChannelSwitchKeepsEnabledState) {
    const auto b = Open(u"590B");
    b->Form().highAlarmEnabled = 1;
    b->OnAlarmCheckClicked(AlarmSide::High);
    b->Form().selectedChannel = 1;
    b->OnChannelSelected();
    EXPECT_EQ(b->Form().highAlarmEnabled, 0);
    EXPECT_TRUE(b->Controls().highEdit);
    EXPECT_EQ(b->UnitNames(), QStringList{"%RH"});
}

TEST_F(SettingsLogicTest, ColdChainDelayRememberedInItsUnitFrameInSeconds) {
    auto logic = Open(u"590B");
    // Create for "590B" yields a ColdChainSettingsLogic, which this static_cast relies on to reach
    // PullAlarmDelay.
    auto* b = static_cast<ColdChainSettingsLogic*>(logic.get());
    b->Form().timeUnit = kUnitMinute;
    // OnRateOrUnitChanged is what updates delayUnitLabel, so the unit change must be followed by
    // this call.
    b->OnRateOrUnitChanged();
    EXPECT_EQ(b->Form().delayUnitLabel, "Minute");
    EXPECT_EQ(b->PullAlarmDelay(u"5").result, DelayPull::Taken);
    b->Form().highAlarm = "8";
    b->Form().lowAlarm = "-20";
    const OkOutcome o = OkAndRemember(*b);
    ASSERT_TRUE(o.frame);
    // The delay travels in seconds as a little-endian 16-bit value at bytes 16 and 17: 5 minutes
    // times 60 gives 300. The form itself keeps 5 in minutes.
    EXPECT_EQ(o.frame->bytes[16] | o.frame->bytes[17] << 8, 300);
    EXPECT_EQ(b->Form().alarmDelay, 5);

    // Reopening restores the delay in the remembered unit together with its label.
    logic = Open(u"590B");
    EXPECT_EQ(logic->Form().alarmDelay, 5);
    EXPECT_EQ(logic->Form().timeUnit, kUnitMinute);
    EXPECT_EQ(logic->Form().delayUnitLabel, "Minute");
}

// Surrounding spaces are trimmed. Values from 0 to 10000 are taken, and values outside that range
// are stored anyway but flagged, so Ok must still refuse them. Text that is not an integer leaves
// the first-run 30 in place. An overflowing number is stored saturated at the int maximum and
// flagged as out of range.
TEST_F(SettingsLogicTest, ColdChainDelayPull) {
    struct Case {
        const char16_t* text;
        DelayPull::Result result;
        int delay; // afterwards, starting from 30
    };
    const Case cases[] = {
        {u"5", DelayPull::Taken, 5},
        {u" 7 ", DelayPull::Taken, 7},
        {u"10000", DelayPull::Taken, 10000},
        {u"0", DelayPull::Taken, 0},
        {u"10001", DelayPull::OutOfRange, 10001},
        {u"-1", DelayPull::OutOfRange, -1},
        {u"abc", DelayPull::NotAnInteger, 30},
        {u"", DelayPull::NotAnInteger, 30},
        {u"1.5", DelayPull::NotAnInteger, 30},
        {u"-", DelayPull::NotAnInteger, 30},
        {u"99999999999", DelayPull::OutOfRange, 2147483647},
    };
    for (const Case& c : cases) {
        const QString text = QStringView(c.text).toString();
        auto logic = Open(u"590B");
        auto* b = static_cast<ColdChainSettingsLogic*>(logic.get());
        const DelayPull pull = b->PullAlarmDelay(text);
        EXPECT_EQ(pull.result, c.result) << text.toStdString();
        EXPECT_EQ(b->Form().alarmDelay, c.delay) << text.toStdString();
        const char* message = c.result == DelayPull::Taken ? ""
                              : c.result == DelayPull::OutOfRange
                                  ? "Enter an integer between 0 and 10000."
                                  : "Enter an integer.";
        EXPECT_EQ(pull.message, QString::fromLatin1(message));
    }
}

// With humidity recorded, 590B's capacity is 130048 samples, and at 1 minute that is 130048
// minutes: 90 days (129600), 7 hours and 28 minutes. Without humidity the capacity doubles to
// 260096, giving 180 days, 14 hours and 56 minutes. In minute units the seconds part is dropped.
TEST_F(SettingsLogicTest, ColdChainHumidityChoiceDoublesLogTime) {
    auto logic = Open(u"590B");
    auto* b = static_cast<ColdChainSettingsLogic*>(logic.get());
    b->Form().timeUnit = kUnitMinute;
    b->Form().sampleRateText = "1";
    b->OnRateOrUnitChanged();
    EXPECT_EQ(b->Form().logTimeText, "90Day 7Hour 28Minute");
    b->Form().recordHumidity = 0;
    b->OnRecordHumidityChanged();
    EXPECT_EQ(b->Form().logTimeText, "180Day 14Hour 56Minute");
    b->Form().recordHumidity = 1;
    b->OnRecordHumidityChanged();
    EXPECT_EQ(b->Form().logTimeText, "90Day 7Hour 28Minute");
}

// Write takes section, key and value triples. Each stored value here is malformed or out of range,
// and Load must replace it with the default rather than pass it on.
TEST_F(SettingsLogicTest, DamagedRememberedValuesFallBack) {
    ASSERT_TRUE(file.Write({{"K63DATEINFO", "K63DATEFORMAT", "9"},
                            {"K63SAMPRATEINFO", "K63SAMPRATE", "fast"},
                            {"K63TIMEUNITINFO", "K63TIMEUNIT", "-1"},
                            {"K63CHANNELUNITINFO", "K63CHANNELUNIT1", "7"},
                            {"590QXFLASHINFO", "590QXFLASHTIME", "300"},
                            {"590BISRECHUMINFO", "590BISRECHUM", "4"}})
                    .ok);
    const auto k63 = Open(u"K63");
    EXPECT_EQ(k63->Form().dateFormat, kDateMdy);
    // The K63 unit index for channel 1 was stored as 7; it is out of range and falls back to 0.
    EXPECT_EQ(k63->Form().sampleRateText, "2"); // "fast" reads 0, clamped to 2
    EXPECT_EQ(k63->Form().timeUnit, kUnitSecond);
    EXPECT_EQ(k63->Form().unitIndex[1], 0);
    EXPECT_EQ(Open(u"590QX")->Form().ledFlashCycle, 1);
    EXPECT_EQ(Open(u"590B")->Form().recordHumidity, 1);
}

// Sets a limit as the dialog does: the channel shown, its edit typed into.
void SetLimit(SettingsLogic& logic, int listIndex, AlarmSide side, int value) {
    // The channel is selected first so that OnAlarmTextChanged stores the value into that channel
    // rather than the one previously shown.
    logic.Form().selectedChannel = listIndex;
    logic.OnChannelSelected();
    (side == AlarmSide::High ? logic.Form().highAlarm : logic.Form().lowAlarm) =
        QString::number(value);
    logic.OnAlarmTextChanged(side);
}

// A limit that does not fit its field (read back as the logger reads it) is refused on
// OK for every model with a message naming the range in the channel's unit; the dialog
// stays open and nothing is sent or remembered. The boundaries pass.
TEST_F(SettingsLogicTest, LimitsThatDoNotFitTheirFieldAreRefused) {
    using Field = OkRefusal::Field;
    struct Case {
        const char16_t* model;
        int listIndex;
        int unitIndex;
        AlarmSide side;
        int value;
        const char* message; // nullptr: sent
    };
    const Case cases[] = {
        {u"590B", 0, 1, AlarmSide::High, 200,
         "Enter an integer between -128 and 127 °F for the high alarm of Air Temperature."},
        {u"590B", 0, 0, AlarmSide::High, 128,
         "Enter an integer between -128 and 127 °C for the high alarm of Air Temperature."},
        {u"590B", 0, 1, AlarmSide::High, 127, nullptr},
        {u"590B", 1, 0, AlarmSide::Low, -129,
         "Enter an integer between -128 and 127 %RH for the low alarm of Relative Humidity."},
        {u"590B", 1, 0, AlarmSide::Low, -128, nullptr},
        {u"590QX", 1, 1, AlarmSide::High, 32768,
         "Enter an integer between -32768 and 32767 °F for the high alarm of TK2 Temperature."},
        {u"590QX", 0, 0, AlarmSide::Low, -32768, nullptr},
        {u"V7260", 0, 0, AlarmSide::Low, -32769,
         "Enter an integer between -32768 and 32767 °C for the low alarm of TK1 Temperature."},
        {u"K63", 0, 0, AlarmSide::High, 70000,
         "Enter an integer between -32768 and 32767 ppm for the high alarm of CO2."},
        {u"K63", 0, 0, AlarmSide::Low, -40000,
         "Enter an integer between -32768 and 32767 ppm for the low alarm of CO2."},
        {u"K63", 0, 0, AlarmSide::High, 32767, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringView(c.model).toString().toStdString() + " " + std::to_string(c.value));
        const auto logic = Open(c.model);
        logic->Form().selectedChannel = c.listIndex;
        logic->OnChannelSelected();
        logic->OnUnitSelected(c.unitIndex);
        // The other limit stays on the right side of the one set.
        if (c.side == AlarmSide::Low)
            SetLimit(*logic, c.listIndex, AlarmSide::High, 0);
        else
            SetLimit(*logic, c.listIndex, AlarmSide::Low, -128);
        SetLimit(*logic, c.listIndex, c.side, c.value);
        // Ok checks ordering and field fit together, so a limit that fits but sits on the wrong
        // side of the other would still be refused; the opposite limit set above keeps that from
        // happening.
        const OkOutcome o = logic->Ok(kClock);
        if (!c.message) {
            EXPECT_TRUE(o.frame) << o.message.toStdString();
            continue;
        }
        EXPECT_EQ(o.message, QString::fromUtf8(c.message));
        EXPECT_FALSE(o.frame);
        EXPECT_TRUE(o.remember.empty());
        EXPECT_FALSE(o.closeDialog);
        ASSERT_TRUE(o.refusal);
        EXPECT_EQ(o.refusal->field, c.side == AlarmSide::High ? Field::HighAlarm : Field::LowAlarm);
        EXPECT_EQ(o.refusal->listIndex, c.listIndex);
        // The refusal's channel must match whatever SelectedChannel reports for the list index set
        // above.
        EXPECT_EQ(o.refusal->channel, logic->SelectedChannel());
        EXPECT_EQ(o.refusal->value, c.value);
    }
}

// Every listed channel's pair is checked, the shown one first, whichever is on screen.
TEST_F(SettingsLogicTest, EveryChannelsLimitsAreCheckedAtOk) {
    struct Limits {
        int listIndex;
        int high, low;
    };
    struct Case {
        const char* name;
        const char16_t* model;
        std::vector<Limits> set;
        int shown;
        int refusedListIndex; // -1: sent
        const char* message;
    };
    const Case cases[] = {
        {"TK1 reversed while TK2 is shown",
         u"590QX",
         {{0, -20, -10}},
         1,
         0,
         "TK1 Temperature: High alarm must be larger than low alarm!"},
        {"both reversed: the shown one is named",
         u"V7260",
         {{0, 5, 6}, {1, 5, 6}},
         1,
         1,
         "TK2 Temperature: High alarm must be larger than low alarm!"},
        {"humidity equal while air is shown",
         u"590B",
         {{1, 40, 40}},
         0,
         1,
         "Relative Humidity: High alarm must be larger than low alarm!"},
        {"a limit that does not fit on the other channel",
         u"590B",
         {{1, 300, 0}},
         0,
         1,
         "Enter an integer between -128 and 127 %RH for the high alarm of Relative Humidity."},
        {"both in order", u"590QX", {{0, 10, -10}, {1, 500, 400}}, 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto logic = Open(c.model);
        for (const Limits& l : c.set) {
            SetLimit(*logic, l.listIndex, AlarmSide::Low, -128);
            SetLimit(*logic, l.listIndex, AlarmSide::High, l.high);
            SetLimit(*logic, l.listIndex, AlarmSide::Low, l.low);
        }
        // Ok runs with a different channel shown from the one being checked, so the test proves
        // that the check is not limited to the visible channel.
        logic->Form().selectedChannel = c.shown;
        logic->OnChannelSelected();
        const OkOutcome o = logic->Ok(kClock);
        EXPECT_EQ(o.message, QString::fromLatin1(c.message));
        EXPECT_EQ(o.frame.has_value(), c.refusedListIndex < 0);
        if (c.refusedListIndex >= 0) {
            ASSERT_TRUE(o.refusal);
            EXPECT_EQ(o.refusal->listIndex, c.refusedListIndex);
            EXPECT_FALSE(o.closeDialog);
            EXPECT_TRUE(o.remember.empty());
        }
    }
}

// The 590B's delay travels in seconds in 16 bits: in minutes and hours it is refused
// beyond what the field holds, with the range in the unit shown.
TEST_F(SettingsLogicTest, ColdChainDelayThatDoesNotFitInSecondsIsRefused) {
    struct Case {
        int timeUnit;
        int delay;
        const char* message; // "": sent
    };
    const Case cases[] = {
        {kUnitMinute, 1092, ""},
        {kUnitMinute, 1093, "Enter an integer between 0 and 1092 minutes for the alarm delay."},
        {kUnitHour, 18, ""},
        {kUnitHour, 10000, "Enter an integer between 0 and 18 hours for the alarm delay."},
        {kUnitSecond, 10000, ""},
        // A remembered delay the dialog would warn about is not sent either.
        {kUnitSecond, 20000, "Enter an integer between 0 and 10000 seconds for the alarm delay."},
        {kUnitSecond, -1, "Enter an integer between 0 and 10000 seconds for the alarm delay."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeUnit) + " " + std::to_string(c.delay));
        const auto logic = Open(u"590B");
        logic->Form().timeUnit = c.timeUnit;
        logic->OnRateOrUnitChanged();
        // The delay is written straight into the form, bypassing PullAlarmDelay, as a remembered
        // value would be, so Ok's own range check is the only guard.
        logic->Form().alarmDelay = c.delay;
        const OkOutcome o = logic->Ok(kClock);
        EXPECT_EQ(o.message, QString::fromLatin1(c.message));
        EXPECT_EQ(o.frame.has_value(), *c.message == 0);
        if (*c.message) {
            ASSERT_TRUE(o.refusal);
            EXPECT_EQ(o.refusal->field, OkRefusal::Field::AlarmDelay);
            EXPECT_EQ(o.refusal->value, c.delay);
            EXPECT_FALSE(o.closeDialog);
        }
    }
}

// W2 and W4 have a logic object but produce neither a frame nor anything to remember. Create
// matches model names case-sensitively, so "k63" yields null.
TEST_F(SettingsLogicTest, ModelsWithoutSettingsSendAndRememberNothing) {
    for (const char16_t* model : {u"W2", u"W4"}) {
        const OkOutcome o = Open(model)->Ok(kClock);
        EXPECT_FALSE(o.frame);
        EXPECT_TRUE(o.remember.empty());
    }
    EXPECT_FALSE(SettingsLogic::Create(u"k63"));
}

} // namespace
} // namespace qdl::testing

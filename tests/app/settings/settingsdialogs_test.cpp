// The three settings dialogs driven as a user drives them: the frame OK sends, the
// messages, what is remembered, and the controls' own behaviour.
#include "dialogrig.h"
#include "loggersetup590b.h"
#include "settingsdialog.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace qdl::testing {
namespace {

// The alarm-order warning. The 590-family dialogs prefix it with the channel's name and ": ", as
// the cases below show.
const QString kOrder = QStringLiteral("High alarm must be larger than low alarm!");

// Renders bytes as upper-case hex, each followed by a space, e.g. {0xF0, 0x0F} gives "F0 0F ".
// Frames are compared as these strings so that a mismatch prints readable bytes. `buf` holds two
// digits, the space and the terminator.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    for (std::uint8_t b : bytes) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

// ---- OK sends the model's frame ---------------------------------------------------------

struct FrameCase {
    const char* name;
    QString model;
    QByteArray remembered;
    Steps steps;
    // The exact bytes OK must send, compared in full and in order.
    std::vector<std::uint8_t> frame;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class OkSendsFrame : public ::testing::TestWithParam<FrameCase> {};

// Each case opens a model's dialog, applies its steps and presses OK. Exactly one frame must go
// out, with no message, and the dialog must end closed and accepted with its clock stopped.
TEST_P(OkSendsFrame, FrameMatchesWhatTheUserSet) {
    const FrameCase& c = GetParam();
    DialogRig rig;
    if (!c.remembered.isEmpty())
        rig.Remember(c.remembered);
    ASSERT_TRUE(rig.Open(c.model));
    c.steps(rig);
    rig.Ok();
    // `front()` is streamed only on failure, so it is never read from an empty list.
    EXPECT_TRUE(rig.messages.shown.empty()) << rig.messages.shown.front().first.toStdString();
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(Hex(rig.sent[0]), Hex(c.frame));
    EXPECT_TRUE(rig.Closed());
    EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
    // The clock that ticks while the dialog is open must stop once OK has closed it.
    EXPECT_FALSE(rig.dialog->ClockRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, OkSendsFrame,
    ::testing::Values(
        FrameCase{"K63", "K63", "[K63ALARMINFO]\nK63ALARMLOW=400\n",
                  [](DialogRig& r) {
                      // The remembered low alarm of 400 sits below the high of 1000 typed here, so
                      // the order check passes and the frame goes out.
                      r.Choose(dlg::kDateFormat, 0);
                      r.Choose(dlg::kTimeUnit, 1);
                      r.Retype(dlg::kSampleRate, "10");
                      r.Click(dlg::kHighCheck);
                      r.Retype(dlg::kHighEdit, "1000");
                      r.Click(dlg::kPowerOn);
                      r.Click(dlg::kStartAutomatic);
                  },
                  FrameBytes({0xF0, 0xFF, 0x58, 0x02, 0xE8, 0x03, 0x90, 0x01, 0x0F, 0x06, 0x1E, 0x0E,
                         0x05, 0x09, 0x98})},
        // The unit flag comes from the temperature channel, which the dialog does not list.
        FrameCase{"K63Fahrenheit", "K63", "[K63CHANNELUNITINFO]\nK63CHANNELUNIT1=1\n",
                  [](DialogRig&) {},
                  FrameBytes({0xF0, 0xFF, 0x02, 0x00, 0x64, 0x00, 0x00, 0x00, 0x0F, 0x06, 0x1E, 0x0E,
                         0x05, 0x09, 0x42})},
        FrameCase{"PHOTOPROBE", "PHOTOPROBE", {},
                  [](DialogRig& r) {
                      r.Retype(dlg::kSampleRate, "30");
                      r.Click(dlg::kMemoryOverwrite);
                      r.Choose(dlg::kUnit, 1); // "FC" sets bit 3
                  },
                  FrameBytes({0xF0, 0xFF, 0x1E, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09, 0x29, 0x00,
                         0x00, 0x00, 0x00})},
        FrameCase{"Q590QX", "590QX", {},
                  [](DialogRig& r) {
                      // Channel 0's alarms are set first. Switching to channel 1 loads that
                      // channel's own switch, which starts off, so the second click turns its high
                      // alarm on rather than off.
                      r.Choose(dlg::kTimeUnit, 1);
                      r.Retype(dlg::kSampleRate, "5");
                      r.Choose(dlg::kUnit, 1);
                      r.Click(dlg::kHighCheck);
                      r.Retype(dlg::kHighEdit, "85");
                      r.Click(dlg::kLowCheck);
                      r.Retype(dlg::kLowEdit, "-10");
                      r.Choose(dlg::kSelectChannel, 1);
                      r.Click(dlg::kHighCheck);
                      r.Retype(dlg::kHighEdit, "200");
                      r.Click(dlg::kLed20s);
                      r.Click(dlg::kStartAutomatic);
                  },
                  FrameBytes({0xF0, 0xFF, 0x4D, 0x0B, 0x2C, 0x01, 0xF6, 0xFF, 0x55, 0x00, 0x00, 0x00,
                         0xC8, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09})},
        // "30s" travels as 3 in bits 5-6, "No Light" as 0.
        FrameCase{"V7260Led30s", "V7260", {},
                  [](DialogRig& r) {
                      // The high switch starts off, so the click turns it on before 60 is typed.
                      r.Click(dlg::kLed30s);
                      r.Click(dlg::kHighCheck);
                      r.Retype(dlg::kHighEdit, "60");
                  },
                  FrameBytes({0xF0, 0xFF, 0x61, 0x02, 0x02, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00,
                         0x32, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09})},
        FrameCase{"V7260NoLight", "V7260", {},
                  [](DialogRig& r) { r.Click(dlg::kLedNoLight); },
                  FrameBytes({0xF0, 0xFF, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00,
                         0x32, 0x00, 0x0F, 0x06, 0x1E, 0x0E, 0x05, 0x09})},
        FrameCase{"B590B", "590B", {},
                  [](DialogRig& r) {
                      // Both channels get limits; channel 1's high switch starts off, so its click
                      // turns it on.
                      r.Choose(dlg::kTimeUnit, 1);
                      r.Retype(dlg::kSampleRate, "1");
                      r.Click(dlg::kHighCheck);
                      r.Retype(dlg::kHighEdit, "8");
                      r.Click(dlg::kLowCheck);
                      r.Retype(dlg::kLowEdit, "-20");
                      r.Choose(dlg::kSelectChannel, 1);
                      r.Click(dlg::kHighCheck);
                      r.Retype(dlg::kHighEdit, "80");
                      // Typed just before OK, before any tick took it.
                      r.Retype(dlg::kAlarmDelay, "5");
                  },
                  FrameBytes({0xF0, 0xFF, 0x32, 0x0B, 0x3C, 0x00, 0xEC, 0x08, 0x00, 0x50, 0x0F, 0x06,
                         0x1E, 0x0E, 0x05, 0x09, 0x2C, 0x01})},
        // The longest delay the field holds in hours: 18 hours, 64800 seconds; and the
        // 590B's widest limits in °F.
        FrameCase{"B590BLongestDelay", "590B", {},
                  [](DialogRig& r) {
                      // Unit 2 is hours. 18 hours is the last whole hour under the 16-bit ceiling
                      // of 65535 seconds, because 19 hours would be 68400. -128 and 127 are the
                      // ends of the signed 8-bit range.
                      r.Choose(dlg::kTimeUnit, 2);
                      r.Retype(dlg::kAlarmDelay, "18");
                      r.Choose(dlg::kUnit, 1);
                      r.Click(dlg::kHighCheck);
                      r.Retype(dlg::kHighEdit, "127");
                      r.Click(dlg::kLowCheck);
                      r.Retype(dlg::kLowEdit, "-128");
                  },
                  FrameBytes({0xF0, 0xFF, 0x36, 0x03, 0x20, 0x1C, 0x80, 0x7F, 0x00, 0x32, 0x0F, 0x06,
                         0x1E, 0x0E, 0x05, 0x09, 0x20, 0xFD})}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// ---- OK's messages ------------------------------------------------------------------------

struct MessageCase {
    const char* name;
    QString model;
    QByteArray remembered;
    Steps steps;
    QString message;
    // Expected outcomes of OK: a frame sent, the settings file changed, and the dialog closed.
    bool sends;
    bool remembers;
    bool closes;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class OkMessages : public ::testing::TestWithParam<MessageCase> {};

// Each case presses OK and checks which of sending, remembering and closing happen, next to its
// single warning if any. `before` is taken after opening, and `Remembered` gives empty bytes when
// there is no file. A case that writes nothing and creates no file therefore compares equal.
TEST_P(OkMessages, MessageThenWhatSurvives) {
    const MessageCase& c = GetParam();
    DialogRig rig;
    if (!c.remembered.isEmpty())
        rig.Remember(c.remembered);
    ASSERT_TRUE(rig.Open(c.model));
    const QByteArray before = rig.Remembered();
    c.steps(rig);
    rig.Ok();
    // Exactly one message when one is expected, and none otherwise.
    ASSERT_EQ(rig.messages.shown.size(), c.message.isEmpty() ? 0u : 1u);
    if (!c.message.isEmpty()) {
        EXPECT_EQ(rig.messages.shown[0].first, c.message);
        EXPECT_EQ(rig.messages.shown[0].second, MessageIcon::Warning);
    }
    EXPECT_EQ(rig.sent.size(), c.sends ? 1u : 0u);
    EXPECT_EQ(rig.Remembered() != before, c.remembers);
    EXPECT_EQ(rig.Closed(), c.closes);
    // The clock keeps ticking exactly while the dialog stays open.
    EXPECT_EQ(rig.dialog->ClockRunning(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, OkMessages,
                         ::testing::Values(
                             // The K63 refuses reversed limits but remembers them and closes.
                             MessageCase{"K63Reversed", "K63", "[K63ALARMINFO]\nK63ALARMLOW=400\n",
                                         [](DialogRig&) {}, kOrder, false, true, true},
                             MessageCase{"K63Equal",
                                         "K63",
                                         "[K63ALARMINFO]\nK63ALARMLOW=400\n",
                                         [](DialogRig& r) {
                                             // A high equal to the remembered low of 400 passes on
                                             // the K63 with no message. In the 590QX case below, a
                                             // high equal to its low is refused.
                                             r.Click(dlg::kHighCheck);
                                             r.Retype(dlg::kHighEdit, "400");
                                         },
                                         {},
                                         true,
                                         true,
                                         true},
                             // The PHOTOPROBE has no alarm check.
                             MessageCase{"PhotoprobeReversed",
                                         "PHOTOPROBE",
                                         "[PHOTOPROBEALARMINFO]\nPHOTOPROBEALARMLOW=400\n",
                                         [](DialogRig&) {},
                                         {},
                                         true,
                                         true,
                                         true},
                             MessageCase{"Q590QXEqual",
                                         "590QX",
                                         {},
                                         [](DialogRig& r) {
                                             // The 590QX's low starts at 0, so a high of 0 is not
                                             // larger. The dialog warns and stays open, sending
                                             // and remembering nothing.
                                             r.Click(dlg::kHighCheck);
                                             r.Retype(dlg::kHighEdit, "0");
                                         },
                                         "TK1 Temperature: " + kOrder,
                                         false,
                                         false,
                                         false},
                             MessageCase{"B590BBelow",
                                         "590B",
                                         {},
                                         [](DialogRig& r) {
                                             // On the humidity channel a low of 60 lies above that
                                             // channel's high limit. The warning is prefixed with
                                             // the channel's name.
                                             r.Choose(dlg::kSelectChannel, 1);
                                             r.Click(dlg::kLowCheck);
                                             r.Retype(dlg::kLowEdit, "60");
                                         },
                                         "Relative Humidity: " + kOrder,
                                         false,
                                         false,
                                         false},
                             // A delay the tick has not warned about yet is still checked before
                             // anything is sent.
                             MessageCase{"B590BDelayTooLarge",
                                         "590B",
                                         {},
                                         [](DialogRig& r) { r.Retype(dlg::kAlarmDelay, "10001"); },
                                         QStringLiteral("Enter an integer between 0 and 10000."),
                                         false,
                                         false,
                                         false}),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                             // Gives each case its own name as the test name.
                             return info.param.name;
                         });

// ---- OK refuses what cannot be sent as typed, and shows where it is ----------------------

struct RefusalCase {
    const char* name;
    QString model;
    QByteArray remembered;
    Steps steps;
    QString message;
    int channelShown; // "Select Channel" after the refusal
    int focusId;      // the control the user is put on; 0: none in particular
    int refusedId;    // the edit holding the refused value, and its text
    // The text the refused edit must still hold after the warning; it is not cleared.
    QString refusedText;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class OkRefuses : public ::testing::TestWithParam<RefusalCase> {};

// Each case makes OK meet a value that cannot be sent. The dialog must warn once, show the channel
// holding the value, leave the value in its edit and focus it where asked. It must send nothing,
// write nothing and stay open with its clock running.
TEST_P(OkRefuses, StaysOpenOnTheRefusedValue) {
    const RefusalCase& c = GetParam();
    DialogRig rig;
    if (!c.remembered.isEmpty())
        rig.Remember(c.remembered);
    ASSERT_TRUE(rig.Open(c.model));
    const QByteArray before = rig.Remembered();
    c.steps(rig);
    // What the user sees while the message is up.
    int channelDuring = -1;
    // Captures the channel shown at the moment the warning is up. The dialog must switch channels
    // before it warns, not after.
    rig.messages.during = [&] {
        channelDuring = rig.Find<QComboBox>(dlg::kSelectChannel)->currentIndex();
    };
    rig.Ok();
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, c.message);
    EXPECT_EQ(rig.messages.shown[0].second, MessageIcon::Warning);
    EXPECT_EQ(channelDuring, c.channelShown);
    EXPECT_EQ(rig.Text(c.refusedId), c.refusedText);
    if (c.focusId != 0) {
        EXPECT_EQ(rig.dialog->focusWidget(), rig.Find(c.focusId));
    }
    EXPECT_TRUE(rig.sent.empty());
    // Unlike the K63's reversed limits in `OkMessages`, a refusal here leaves the settings file
    // untouched.
    EXPECT_EQ(rig.Remembered(), before);
    EXPECT_FALSE(rig.Closed());
    EXPECT_TRUE(rig.dialog->ClockRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, OkRefuses,
    ::testing::Values(
        // 200 °F does not fit the 590B's 8-bit field: it would come back as -56.
        RefusalCase{"B590BFahrenheitLimit",
                    "590B",
                    {},
                    [](DialogRig& r) {
                        r.Choose(dlg::kUnit, 1);
                        r.Click(dlg::kHighCheck);
                        r.Retype(dlg::kHighEdit, "200");
                    },
                    QStringLiteral("Enter an integer between -128 and 127 °F for the high alarm "
                                   "of Air Temperature."),
                    0,
                    dlg::kHighEdit,
                    dlg::kHighEdit,
                    "200"},
        // Remembered, on the channel not shown: that channel is brought on screen.
        RefusalCase{"B590BRememberedHumidityLimit", "590B",
                    "[590BALARMINFO]\n590BRelative HumidityALARMHI=300\n"
                    "590BRelative HumidityALARMHICHECK=1\n",
                    [](DialogRig&) {},
                    QStringLiteral("Enter an integer between -128 and 127 %RH "
                                   "for the high alarm of Relative Humidity."),
                    1, 0, dlg::kHighEdit, "300"},
        RefusalCase{"K63Limit",
                    "K63",
                    {},
                    [](DialogRig& r) {
                        // 70000 is above 32767, the largest signed 16-bit value, which the warning
                        // names as the K63's upper bound.
                        r.Click(dlg::kHighCheck);
                        r.Retype(dlg::kHighEdit, "70000");
                    },
                    QStringLiteral("Enter an integer between -32768 and 32767 ppm for the high "
                                   "alarm of CO2."),
                    0,
                    dlg::kHighEdit,
                    dlg::kHighEdit,
                    "70000"},
        // TK1's pair reversed while TK2 is shown: every channel is checked, and TK1 shown.
        RefusalCase{"Q590QXOtherChannelReversed", "590QX",
                    "[590QXALARMINFO]\n590QXTK1 TemperatureALARMHI=-20\n"
                    "590QXTK1 TemperatureALARMLOW=-10\n",
                    [](DialogRig& r) { r.Choose(dlg::kSelectChannel, 1); },
                    "TK1 Temperature: " + kOrder, 0, 0, dlg::kHighEdit, "-20"},
        RefusalCase{"V7260OtherChannelTooHigh",
                    "V7260",
                    {},
                    [](DialogRig& r) {
                        // The bad limit is on channel 1 while channel 0 is on screen. OK brings
                        // channel 1 back (`channelShown` 1), and the high edit then holds its
                        // 40000.
                        r.Choose(dlg::kSelectChannel, 1);
                        r.Click(dlg::kHighCheck);
                        r.Retype(dlg::kHighEdit, "40000");
                        r.Choose(dlg::kSelectChannel, 0);
                    },
                    QStringLiteral("Enter an integer between -32768 and 32767 °C for the high "
                                   "alarm of TK2 Temperature."),
                    1,
                    dlg::kHighEdit,
                    dlg::kHighEdit,
                    "40000"},
        // 10000 hours is 36,000,000 seconds: more than the 16-bit field holds.
        RefusalCase{"B590BLongDelay",
                    "590B",
                    {},
                    [](DialogRig& r) {
                        // 10000 passes the range the tick checks, 0 to 10000, as
                        // `B590BDelayTooLarge` shows. In hours, however, it is refused with the
                        // 18-hour bound derived from the 16-bit field.
                        r.Choose(dlg::kTimeUnit, 2);
                        r.Retype(dlg::kAlarmDelay, "10000");
                    },
                    QStringLiteral("Enter an integer between 0 and 18 hours for the alarm delay."),
                    0,
                    dlg::kAlarmDelay,
                    dlg::kAlarmDelay,
                    "10000"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// ---- Cancel ---------------------------------------------------------------------------------

class CancelKeepsNothing : public ::testing::TestWithParam<const char*> {};

// Several controls are changed before Cancel. Cancel must leave no trace: the dialog is rejected,
// no frame is sent, no message is shown, no settings file is created and the clock is stopped.
TEST_P(CancelKeepsNothing, NothingSentNothingRemembered) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QString::fromLatin1(GetParam())));
    rig.Retype(dlg::kSampleRate, "7");
    rig.Choose(dlg::kDateFormat, 0);
    rig.Click(dlg::kStartAutomatic);
    rig.Click(dlg::kCancel);
    EXPECT_TRUE(rig.Closed());
    EXPECT_EQ(rig.dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_FALSE(rig.RememberedExists());
    EXPECT_FALSE(rig.dialog->ClockRunning());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CancelKeepsNothing,
                         ::testing::Values("K63", "PHOTOPROBE", "590QX", "V7260", "590B"));

// `false` leaves `sendFrame` unset. OK then closes without the order check that would refuse a
// high of 0 equal to the low, and without writing the settings file.
TEST(SettingsDialog, WithoutAnOpenLoggerOkOnlyCloses) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590QX"), false));
    rig.Click(dlg::kHighCheck);
    rig.Retype(dlg::kHighEdit, "0"); // would be refused with a logger open
    rig.Ok();
    EXPECT_TRUE(rig.Closed());
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_FALSE(rig.RememberedExists());
}

// Models without a settings dialog get nothing from either entry point: `CreateSettingsDialog`
// returns null and `ExecSettingsDialog` returns false, each with an empty environment.
TEST(SettingsDialog, ModelsWithoutSettingsGetNoDialog) {
    for (const char* model : {"W2", "W4", "XYZ"}) {
        InstrumentRecord record;
        record.modelCode = QString::fromLatin1(model);
        FillOnOpening(record);
        EXPECT_FALSE(CreateSettingsDialog(record, {})) << model;
        EXPECT_FALSE(ExecSettingsDialog(nullptr, record, {})) << model;
    }
}

TEST(SettingsDialog, ExecRunsModalUntilClosed) {
    DialogRig rig; // the remembered file in a temporary folder
    InstrumentRecord record;
    record.modelCode = QStringLiteral("590B");
    FillOnOpening(record);
    bool seen = false;
    // Runs once `ExecSettingsDialog` has started its modal event loop. It finds the visible modal
    // 590B dialog among the top-level widgets and presses its Cancel, which ends the loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<C590BLoggerSETUP*>(w) && w->isVisible() && w->isModal()) {
                seen = true;
                w->findChild<QAbstractButton*>(dlg::Name(dlg::kCancel).name)->click();
            }
        }
    });
    int frames = 0;
    // `ExecSettingsDialog` returns true because the model has a dialog, even though it was
    // cancelled. The frame callback must never run.
    EXPECT_TRUE(ExecSettingsDialog(nullptr, record, [&](auto) { ++frames; }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(frames, 0);
}

// ---- What the dialogs show ------------------------------------------------------------------

TEST(GeneralDialog, K63OffersOnlyTheCo2Alarm) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("K63")));
    EXPECT_EQ(rig.Items(dlg::kSelectChannel), QStringList{"CO2"});
    EXPECT_EQ(rig.Items(dlg::kUnit), QStringList{"ppm"});
    EXPECT_TRUE(rig.Find(dlg::kHighCheck)->isEnabled());
    // The dialog is shown, so `isVisible` reports whether the low alarm controls themselves are
    // hidden.
    EXPECT_FALSE(rig.Find(dlg::kLowCheck)->isVisible());
    EXPECT_FALSE(rig.Find(dlg::kLowEdit)->isVisible());
    // Compared exactly, including the four leading spaces.
    EXPECT_EQ(rig.Find<QCheckBox>(dlg::kHighCheck)->text(),
              QStringLiteral("    High Alarm Available"));
    // Only the PHOTOPROBE is expected to open at the pinned size; the K63 must not.
    EXPECT_NE(rig.dialog->size(), QSize(dlg::kPinnedWidth, dlg::kPinnedHeight));
}

// The PHOTOPROBE opens at the pinned size in the top-left corner of the screen's available area.
// Its disabled alarm group falls below the window's lower edge while OK stays inside.
TEST(GeneralDialog, PhotoprobeHasNoAlarmAndKeepsItsPinnedWindow) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("PHOTOPROBE")));
    EXPECT_TRUE(rig.Items(dlg::kSelectChannel).isEmpty());
    EXPECT_EQ(rig.Items(dlg::kUnit), (QStringList{"Lux", "FC"}));
    for (int id : {dlg::kHighCheck, dlg::kHighEdit, dlg::kLowCheck, dlg::kLowEdit})
        EXPECT_FALSE(rig.Find(id)->isEnabled()) << id;
    EXPECT_EQ(rig.dialog->size(), QSize(dlg::kPinnedWidth, dlg::kPinnedHeight));
    EXPECT_EQ(rig.dialog->pos(), rig.dialog->screen()->availableGeometry().topLeft());
    // The alarm group lies below the window's lower edge.
    QWidget* alarm = rig.Find(dlg::kHighEdit);
    EXPECT_GT(alarm->mapTo(rig.dialog.get(), QPoint(0, 0)).y(), dlg::kPinnedHeight);
    // OK stays within reach.
    QWidget* ok = rig.Find(dlg::kOk);
    EXPECT_TRUE(
        rig.dialog->rect().contains(QRect(ok->mapTo(rig.dialog.get(), QPoint(0, 0)), ok->size())));
}

// With no settings file, the K63 opens on its defaults. Both shown K63 log times equal 50568
// samples times the rate: here 101136 seconds / 2, and at rate 3 in the spin test 151704 seconds /
// 3.
TEST(GeneralDialog, FirstRunShowsTheDefaults) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("K63")));
    EXPECT_EQ(rig.Find<QComboBox>(dlg::kDateFormat)->currentText(), "Month/Day/Year");
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "2");
    EXPECT_EQ(rig.Find<QComboBox>(dlg::kTimeUnit)->currentText(), "Second");
    EXPECT_EQ(rig.Text(dlg::kHighEdit), "100");
    EXPECT_EQ(rig.Text(dlg::kLowEdit), "0");
    EXPECT_EQ(rig.Text(dlg::kLogTime), "1Day 4Hour 5Minute 36Second");
    for (int id : {dlg::kMemoryStop, dlg::kPowerOff, dlg::kStartManual})
        EXPECT_TRUE(rig.Find<QAbstractButton>(id)->isChecked()) << id;
    EXPECT_FALSE(rig.Find(dlg::kHighEdit)->isEnabled());
    EXPECT_TRUE(rig.dialog->ClockRunning());
}

TEST(GeneralDialog, UnknownRememberedChoiceChecksNeitherButton) {
    DialogRig rig;
    // 7 matches neither power choice, so the dialog must leave both buttons unchecked rather than
    // fall back to one.
    rig.Remember("[K63POWEROFFINFO]\nK63POWEROFF=7\n");
    ASSERT_TRUE(rig.Open(QStringLiteral("K63")));
    EXPECT_FALSE(rig.Find<QAbstractButton>(dlg::kPowerOn)->isChecked());
    EXPECT_FALSE(rig.Find<QAbstractButton>(dlg::kPowerOff)->isChecked());
}

// The high switch starts off; each click flips it, and the edit's enabled state follows.
TEST(GeneralDialog, HighAlarmSwitchEnablesItsEdit) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("K63")));
    QWidget* edit = rig.Find(dlg::kHighEdit);
    rig.Click(dlg::kHighCheck);
    EXPECT_TRUE(edit->isEnabled());
    rig.Click(dlg::kHighCheck);
    EXPECT_FALSE(edit->isEnabled());
}

struct TypingCase {
    const char* name;
    int control;
    QString typed;
    QString shown;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditTyping : public ::testing::TestWithParam<TypingCase> {};

// The high switch is turned on first because the high edit starts disabled, and `Retype` asserts
// that the edit is enabled.
TEST_P(NumEditTyping, TextAfterTyping) {
    const TypingCase& c = GetParam();
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("K63")));
    rig.Click(dlg::kHighCheck);
    rig.Retype(c.control, c.typed);
    EXPECT_EQ(rig.Text(c.control), c.shown);
}

// The edits keep only digits and a leading minus, dropping leading zeros. The K63's rate is also
// held between 2 and 60 as it is typed.
INSTANTIATE_TEST_SUITE_P(
    GeneralDialog, NumEditTyping,
    ::testing::Values(TypingCase{"LoneMinusStays", dlg::kHighEdit, "-", "-"},
                      TypingCase{"NegativeStays", dlg::kHighEdit, "-5", "-5"},
                      TypingCase{"PointDisappears", dlg::kHighEdit, "1.5", "15"},
                      TypingCase{"LettersDropped", dlg::kHighEdit, "1a2 b", "12"},
                      TypingCase{"LeadingZeros", dlg::kHighEdit, "007", "7"},
                      // K63 rates below 2 seconds are raised as they are typed.
                      TypingCase{"RateRaised", dlg::kSampleRate, "1", "2"},
                      TypingCase{"RateCut", dlg::kSampleRate, "75", "60"},
                      TypingCase{"RateLetters", dlg::kSampleRate, "x9", "9"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

// Unlike the K63, the PHOTOPROBE keeps rates of 1 and 0 as typed.
TEST(GeneralDialog, PhotoprobeRateMayBeZero) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("PHOTOPROBE")));
    rig.Retype(dlg::kSampleRate, "1");
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "1");
    rig.Retype(dlg::kSampleRate, "0");
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "0");
}

// In hours the 590QX's rate is held at most 12 and at least 1. Both log times equal 67584 samples
// times the rate: 33792 days × 24 = 811008 hours, divided by 12; and 46 days 22 hours 24 minutes =
// 67584 minutes at rate 1.
TEST(SettingsDialog, TimeUnitClampsAndRecomputesTheLogTime) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590QX")));
    rig.Retype(dlg::kSampleRate, "13");
    rig.Choose(dlg::kTimeUnit, 2);
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "12");
    EXPECT_EQ(rig.Text(dlg::kLogTime), "33792Day 0Hour");
    rig.Retype(dlg::kSampleRate, "0");
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "1");
    rig.Choose(dlg::kTimeUnit, 1);
    EXPECT_EQ(rig.Text(dlg::kLogTime), "46Day 22Hour 24Minute");
}

TEST(SettingsDialog, SpinButtonStepsTheRateWithinItsRange) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("K63")));
    QWidget* spin = rig.Find(dlg::kRateSpin);
    auto* up = spin->findChild<QAbstractButton*>(QStringLiteral("up"));
    auto* down = spin->findChild<QAbstractButton*>(QStringLiteral("down"));
    up->click();
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "3");
    EXPECT_EQ(rig.Text(dlg::kLogTime), "1Day 18Hour 8Minute 24Second");
    // The Down key in the edit steps the rate from 3 to 2. The down arrow then asks for 1.
    QTest::keyClick(rig.Find(dlg::kSampleRate), Qt::Key_Down);
    down->click();
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "2"); // the spin's 1 is raised to the K63's 2
    rig.Retype(dlg::kSampleRate, "60");
    // At the top of the range the up arrow leaves 60 unchanged.
    up->click();
    EXPECT_EQ(rig.Text(dlg::kSampleRate), "60");
}

// The time field shows the rig's clock in the chosen date format. Index 1 puts the day first and
// index 0 the year first, and the field is redrawn as soon as the choice changes. `OnClockTick`
// reads the clock again, so setting the second to 10 shows up after one tick.
TEST(SettingsDialog, ClockFollowsTheDateFormatAtOnceAndTicks) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("K63")));
    EXPECT_EQ(rig.Text(dlg::kCurrentTime), "06/30/15 14:05:09");
    rig.Choose(dlg::kDateFormat, 1);
    EXPECT_EQ(rig.Text(dlg::kCurrentTime), "30/06/15 14:05:09");
    rig.Choose(dlg::kDateFormat, 0);
    EXPECT_EQ(rig.Text(dlg::kCurrentTime), "15/06/30 14:05:09");
    rig.clock.second = 10;
    rig.dialog->OnClockTick();
    EXPECT_EQ(rig.Text(dlg::kCurrentTime), "15/06/30 14:05:10");
}

// ---- The per-channel alarms of the 590 family --------------------------------------------

TEST(LedCycleDialog, FirstRunShowsTheDefaults) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590QX")));
    EXPECT_EQ(rig.Find<QComboBox>(dlg::kDateFormat)->currentText(), "Day/Month/Year");
    EXPECT_EQ(rig.Items(dlg::kSelectChannel), (QStringList{"TK1 Temperature", "TK2 Temperature"}));
    EXPECT_EQ(rig.Items(dlg::kUnit).size(), 2);
    EXPECT_TRUE(rig.Find<QAbstractButton>(dlg::kLed10s)->isChecked());
    EXPECT_FALSE(rig.Find(dlg::kMemoryStop)->isVisible());
    for (int channel : {0, 1}) {
        rig.Choose(dlg::kSelectChannel, channel);
        EXPECT_EQ(rig.Text(dlg::kHighEdit), "50");
        EXPECT_EQ(rig.Text(dlg::kLowEdit), "0");
        EXPECT_FALSE(rig.Find<QCheckBox>(dlg::kHighCheck)->isChecked());
        EXPECT_FALSE(rig.Find(dlg::kHighEdit)->isEnabled());
        EXPECT_FALSE(rig.Find(dlg::kLowEdit)->isEnabled());
    }
}

// On the V7260, the unit, the switches and the limits belong to the channel selected. Changing
// channel saves what is on screen into the old channel and loads the new one's values, as each
// switch back below shows.
TEST(LedCycleDialog, EachChannelKeepsItsOwnLimitsSwitchesAndUnit) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("V7260")));
    rig.Choose(dlg::kUnit, 1);
    rig.Click(dlg::kHighCheck);
    rig.Retype(dlg::kHighEdit, "70");
    rig.Choose(dlg::kSelectChannel, 1);
    EXPECT_EQ(rig.Text(dlg::kHighEdit), "50");
    EXPECT_EQ(rig.Find<QComboBox>(dlg::kUnit)->currentIndex(), 0);
    EXPECT_FALSE(rig.Find<QCheckBox>(dlg::kHighCheck)->isChecked());
    EXPECT_FALSE(rig.Find(dlg::kHighEdit)->isEnabled());
    rig.Click(dlg::kLowCheck);
    rig.Retype(dlg::kLowEdit, "-3");
    rig.Choose(dlg::kSelectChannel, 0);
    EXPECT_EQ(rig.Text(dlg::kHighEdit), "70");
    EXPECT_EQ(rig.Text(dlg::kLowEdit), "0");
    EXPECT_EQ(rig.Find<QComboBox>(dlg::kUnit)->currentIndex(), 1);
    EXPECT_TRUE(rig.Find<QCheckBox>(dlg::kHighCheck)->isChecked());
    EXPECT_TRUE(rig.Find(dlg::kHighEdit)->isEnabled());
    rig.Choose(dlg::kSelectChannel, 1);
    EXPECT_EQ(rig.Text(dlg::kLowEdit), "-3");
    EXPECT_TRUE(rig.Find(dlg::kLowEdit)->isEnabled());
}

// OK writes each channel's high limit under a key made of the model, the channel name and
// "ALARMHI". Only the 590QX's own channels are written, not the 590B's "Air Temperature".
TEST(LedCycleDialog, OkRemembersPerChannelEntries) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590QX")));
    rig.Choose(dlg::kSelectChannel, 1);
    rig.Click(dlg::kHighCheck);
    rig.Retype(dlg::kHighEdit, "90");
    rig.Ok();
    const QByteArray ini = rig.Remembered();
    EXPECT_TRUE(ini.contains("[590QXALARMINFO]"));
    EXPECT_TRUE(ini.contains("590QXTK1 TemperatureALARMHI=50"));
    EXPECT_TRUE(ini.contains("590QXTK2 TemperatureALARMHI=90"));
    // `Open` replaces `rig.dialog`, so the second dialog reads the file the first one wrote.
    EXPECT_FALSE(ini.contains("Air Temperature"));
    // The next dialog opens with them.
    ASSERT_TRUE(rig.Open(QStringLiteral("590QX")));
    rig.Choose(dlg::kSelectChannel, 1);
    EXPECT_EQ(rig.Text(dlg::kHighEdit), "90");
}

// The 590B opens with a 30-second alarm delay whose unit label follows the time unit. Humidity
// logging is on and the LED is at 10 s.
TEST(ColdChainDialog, FirstRunShowsTheDefaults) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590B")));
    EXPECT_EQ(rig.Find<QComboBox>(dlg::kDateFormat)->currentText(), "Month/Day/Year");
    EXPECT_EQ(rig.Items(dlg::kSelectChannel),
              (QStringList{"Air Temperature", "Relative Humidity"}));
    EXPECT_EQ(rig.Text(dlg::kAlarmDelay), "30");
    EXPECT_EQ(rig.Find<QLabel>(dlg::kDelayUnit)->text(), "Second");
    EXPECT_TRUE(rig.Find<QAbstractButton>(dlg::kHumidityYes)->isChecked());
    EXPECT_TRUE(rig.Find<QAbstractButton>(dlg::kLed10s)->isChecked());
}

// At rate 1 in minutes the log time is 130048 minutes. Turning humidity off doubles it to 260096,
// i.e. 180 days 14 hours 56 minutes, and turning it back on halves it again.
TEST(ColdChainDialog, HumidityChoiceHalvesOrDoublesTheLogTime) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590B")));
    rig.Choose(dlg::kTimeUnit, 1);
    rig.Retype(dlg::kSampleRate, "1");
    EXPECT_EQ(rig.Text(dlg::kLogTime), "90Day 7Hour 28Minute");
    rig.Click(dlg::kHumidityNo);
    EXPECT_EQ(rig.Text(dlg::kLogTime), "180Day 14Hour 56Minute");
    rig.Click(dlg::kHumidityYes);
    EXPECT_EQ(rig.Text(dlg::kLogTime), "90Day 7Hour 28Minute");
}

// The delay is typed in the time unit's own unit. 5 minutes goes out as 300 seconds, but the file
// keeps 5, and reopening restores both 5 and the unit "Minute".
TEST(ColdChainDialog, DelayIsRememberedInItsUnit) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590B")));
    rig.Choose(dlg::kTimeUnit, 1);
    EXPECT_EQ(rig.Find<QLabel>(dlg::kDelayUnit)->text(), "Minute");
    rig.Retype(dlg::kAlarmDelay, "5");
    rig.Ok();
    ASSERT_EQ(rig.sent.size(), 1u);
    // Bytes 16 and 17 carry the delay low byte first: 300 is 0x2C, 0x01.
    EXPECT_EQ(rig.sent[0][16] | rig.sent[0][17] << 8, 300);
    EXPECT_TRUE(rig.Remembered().contains("590BALARMDELAYTIME=5"));
    ASSERT_TRUE(rig.Open(QStringLiteral("590B")));
    EXPECT_EQ(rig.Text(dlg::kAlarmDelay), "5");
    EXPECT_EQ(rig.Find<QLabel>(dlg::kDelayUnit)->text(), "Minute");
}

struct DelayCase {
    const char* name;
    QString typed;
    QString message;
    QString shownAfter;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class DelayWarnings : public ::testing::TestWithParam<DelayCase> {};

// The clock tick pulls the delay every second, so a bad one is answered within a second.
TEST_P(DelayWarnings, TickWarnsAndSendsFocusToTheDelay) {
    const DelayCase& c = GetParam();
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590B")));
    // Focus is moved away afterwards so that the tick's move back to the delay edit can be seen.
    rig.Retype(dlg::kAlarmDelay, c.typed);
    rig.Find(dlg::kSampleRate)->setFocus();
    EXPECT_TRUE(rig.messages.shown.empty());
    rig.dialog->OnClockTick();
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, c.message);
    EXPECT_EQ(rig.messages.shown[0].second, MessageIcon::Warning);
    // Values out of range stay as typed, while text that is not a number is replaced by the
    // previous delay of 30.
    EXPECT_EQ(rig.Text(dlg::kAlarmDelay), c.shownAfter);
    EXPECT_EQ(rig.dialog->focusWidget(), rig.Find(dlg::kAlarmDelay));
}

INSTANTIATE_TEST_SUITE_P(
    ColdChainDialog, DelayWarnings,
    ::testing::Values(DelayCase{"OutOfRange", "10001", "Enter an integer between 0 and 10000.",
                                "10001"},
                      DelayCase{"Negative", "-1", "Enter an integer between 0 and 10000.", "-1"},
                      // Refused: the delay keeps its value and shows it again.
                      DelayCase{"NotANumber", "12x", "Enter an integer.", "30"}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return info.param.name; });

// Ticks that come while the warning is up do not stack a second warning on it.
TEST(ColdChainDialog, NoWarningOnTopOfAWarning) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590B")));
    // The nested tick runs while the first warning is up and must add no second warning.
    rig.messages.during = [&rig] { rig.dialog->OnClockTick(); };
    rig.Retype(dlg::kAlarmDelay, "20000");
    rig.dialog->OnClockTick();
    EXPECT_EQ(rig.messages.shown.size(), 1u);
    // Once the warning has closed, the next tick finds the same bad delay and warns again.
    rig.dialog->OnClockTick();
    EXPECT_EQ(rig.messages.shown.size(), 2u); // the next tick after it warns again
}

// Switching channel loads the humidity channel's switch, which is off, but leaves the high edit
// enabled from channel 0's click.
TEST(ColdChainDialog, ChannelSwitchLeavesTheEditsEnabledState) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QStringLiteral("590B")));
    rig.Click(dlg::kHighCheck);
    rig.Choose(dlg::kSelectChannel, 1);
    EXPECT_FALSE(rig.Find<QCheckBox>(dlg::kHighCheck)->isChecked());
    EXPECT_TRUE(rig.Find(dlg::kHighEdit)->isEnabled());
    // Typing there changes only the humidity channel's limit.
    rig.Retype(dlg::kHighEdit, "77");
    rig.Choose(dlg::kSelectChannel, 0);
    // The 77 went to humidity only; channel 0 still holds its 50.
    EXPECT_EQ(rig.Text(dlg::kHighEdit), "50");
}

} // namespace
} // namespace qdl::testing

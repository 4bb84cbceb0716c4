// OK in each model's dialog writes the settings into an emulated logger through the real
// port and the logger session; the logger's answer is shown, and the next download
// carries the new interval, units and alarms.
#include "dialogrig.h"
#include "e2erig.h"

namespace qdl::testing {
namespace {

// Bounds each wait on the emulated logger, both for its answer to the written settings and for the
// download that follows.
constexpr std::chrono::milliseconds kLimit{60000};

// One model's end-to-end case. `remembered` is written as the settings file before the dialog
// opens, or skipped when empty. `steps` are the user's actions before OK. The rest is what the
// download must show: `interval` in seconds, `units` per channel, the alarm switches and limits,
// and `ack`, the logger's answer to the written settings.
struct Case {
    QString model;
    QByteArray remembered;
    Steps steps;
    std::uint32_t interval;
    std::vector<int> units;
    std::vector<std::array<int, 2>> alarms; // [low, high] switches per channel
    std::vector<std::array<int, 2>> limits; // [low, high] where switched on
    QString ack;
};

// Lets gtest print a failing case as its model code rather than as the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.model.toStdString();
}

class DialogThenDownload : public ::testing::TestWithParam<Case> {};

// The dialog and the emulated logger run side by side. The dialog's one frame reaches the logger
// through `forward`, the logger answers with a message, and a full download then shows whether the
// settings arrived.
TEST_P(DialogThenDownload, DownloadShowsTheNewSettings) {
    const Case& c = GetParam();
    E2eRig logger;
    sim::LoggerConfig config;
    config.modelCode = c.model;
    config.serialNumber = QStringLiteral("DLG01");
    config.sampleCount = 40;
    // `Start` returns an empty string on success, so any returned text fails the test and is
    // printed.
    ASSERT_EQ(logger.Start(config), QString());

    DialogRig rig;
    if (!c.remembered.isEmpty())
        rig.Remember(c.remembered);
    // The dialog reads this clock for its time fields, so here it gets the real current time
    // instead of the fixed example clock.
    rig.clock = CurrentClockTime();
    // Every frame the dialog sends goes on to the logger session. `rig.sent` still records it, so
    // the count can be checked below.
    rig.forward = [&logger](std::span<const std::uint8_t> frame) {
        logger.session.SendSettings(frame);
    };
    ASSERT_TRUE(rig.Open(c.model));
    c.steps(rig);
    rig.Ok();
    // gtest streams the message only when the assertion fails, so `shown[0]` is read only when at
    // least one message exists.
    ASSERT_TRUE(rig.messages.shown.empty()) << rig.messages.shown[0].first.toStdString();
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_TRUE(rig.Closed());

    // The logger's answer is the text it shows after receiving the settings. It differs by model:
    // the K63's is in German, the PHOTOPROBE's names the REC button, and the others share
    // `kPressAny`.
    const auto ack = logger.WaitForMessage(kLimit);
    ASSERT_TRUE(ack);
    EXPECT_EQ(*ack, c.ack);

    // Drops the answer just checked so that the download starts with no messages left over.
    logger.messages.shown.clear();
    ASSERT_EQ(logger.Download(kLimit), DownloadOutcome::Ok)
        << logger.session.LastMessage().toStdString();
    ASSERT_EQ(logger.docs.size(), 1u);
    const CDataloggerDoc& doc = *logger.docs[0];
    // Example: the K63 case picks time unit 1 with rate 2 and expects 120, and the 590QX case
    // picks unit 2 with rate 1 and expects 3600. Unit 1 therefore counts minutes and unit 2 hours,
    // stored as seconds.
    EXPECT_EQ(doc.m_segments.at(0).interval, c.interval);
    for (std::size_t ch = 0; ch < c.units.size(); ++ch)
        EXPECT_EQ(doc.m_unitIndex[ch], c.units[ch]) << "channel " << ch;
    for (std::size_t ch = 0; ch < c.alarms.size(); ++ch) {
        const int n = static_cast<int>(ch);
        EXPECT_EQ(doc.m_alarmEnabled[ch][0], static_cast<unsigned>(c.alarms[ch][0])) << ch;
        EXPECT_EQ(doc.m_alarmEnabled[ch][1], static_cast<unsigned>(c.alarms[ch][1])) << ch;
        // Limits are compared only where the alarm is switched on, so the entries for switched-off
        // alarms are never checked.
        if (c.alarms[ch][0]) {
            EXPECT_EQ(doc.m_header.alarmLow(n), static_cast<std::uint16_t>(c.limits[ch][0]));
        }
        if (c.alarms[ch][1]) {
            EXPECT_EQ(doc.m_header.alarmHigh(n), static_cast<std::uint16_t>(c.limits[ch][1]));
        }
    }
}

const QString kPressAny =
    QStringLiteral("To start the recording session press any button on the DATA LOGGER.");

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogThenDownload,
    ::testing::Values(
        // The temperature unit the dialog does not offer travels from the remembered file.
        Case{"K63",
             "[K63CHANNELUNITINFO]\nK63CHANNELUNIT1=1\n",
             [](DialogRig& r) {
                 // Minutes at rate 2 give the 120-second interval. The high switch starts off, so
                 // the click turns it on before the limit is typed.
                 r.Choose(dlg::kTimeUnit, 1);
                 r.Retype(dlg::kSampleRate, "2");
                 r.Click(dlg::kHighCheck);
                 r.Retype(dlg::kHighEdit, "1500");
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
             {},
             [](DialogRig& r) {
                 // No time unit is chosen, so the rate of 30 goes through as 30 seconds.
                 r.Retype(dlg::kSampleRate, "30");
                 r.Choose(dlg::kUnit, 1);
             },
             30,
             {1},
             {{0, 0}},
             {{0, 0}},
             QStringLiteral("To start the recording session press REC button on the DATA LOGGER.")},
        Case{"590QX",
             {},
             [](DialogRig& r) {
                 r.Choose(dlg::kTimeUnit, 2);
                 r.Retype(dlg::kSampleRate, "1");
                 r.Choose(dlg::kUnit, 1);
                 // Switching to channel 1 before the alarm steps makes both switches and both
                 // limits land on channel 1, which is why channel 0 expects {0, 0}.
                 r.Choose(dlg::kSelectChannel, 1);
                 r.Click(dlg::kLowCheck);
                 r.Retype(dlg::kLowEdit, "5");
                 r.Click(dlg::kHighCheck);
                 r.Retype(dlg::kHighEdit, "80");
             },
             3600,
             {1, 1, 1, 0},
             {{0, 0}, {1, 1}},
             {{0, 0}, {5, 80}},
             kPressAny},
        Case{"V7260",
             {},
             [](DialogRig& r) {
                 r.Retype(dlg::kSampleRate, "10");
                 r.Click(dlg::kHighCheck);
                 r.Retype(dlg::kHighEdit, "100");
                 // The LED choice has no field in the downloaded record, so this case checks only
                 // that OK still succeeds with it set.
                 r.Click(dlg::kLed30s);
             },
             10,
             {0, 0, 0, 0},
             {{0, 1}, {0, 0}},
             {{0, 100}, {0, 0}},
             kPressAny},
        Case{"590B",
             {},
             [](DialogRig& r) {
                 r.Retype(dlg::kSampleRate, "5");
                 r.Click(dlg::kHighCheck);
                 r.Retype(dlg::kHighEdit, "30");
                 // The alarm delay is not compared after the download; it must only pass OK's
                 // checks so that the frame is sent.
                 r.Retype(dlg::kAlarmDelay, "2");
             },
             5,
             {0, 0},
             {{0, 1}, {0, 0}},
             {{0, 30}, {0, 0}},
             kPressAny}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Names each case after its model, e.g. "M590QX".
        return "M" + info.param.model.toStdString();
    });

} // namespace
} // namespace qdl::testing

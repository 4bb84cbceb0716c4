// One instrument controller for a whole run, as the watch keeps it: the demo loggers found
// through the device settings it was given (the process environment is never touched),
// downloaded one after the other on the same controller, also after one was pulled out
// in the middle of its download.
#include "demologgers.h"
#include "instrumentcontroller.h"
#include "rununtil.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace qdl::testing {
namespace {

class ControllerRun {
public:
    explicit ControllerRun(const sim::DemoLoggers& demo) : controller(demo.Devices()) {
        QObject::connect(&controller, &InstrumentController::downloadEnded,
                         [this](const DownloadResult& r) { ended = r; });
    }

    std::optional<InstrumentRecord> Find(const QString& name) const {
        if (const auto found = controller.FindInstruments())
            for (const InstrumentRecord& r : *found)
                if (r.InstrumentName() == name)
                    return r;
        return std::nullopt;
    }

    // Opens the logger, downloads it and closes the port again; the outcome.
    std::optional<DownloadResult> Download(const QString& name) {
        const auto record = Find(name);
        if (!record || controller.OpenInstrument(*record) != 0)
            return std::nullopt;
        ended.reset();
        if (!controller.ReadData() || !RunUntil([this] { return ended.has_value(); }))
            return std::nullopt;
        controller.CloseInstrument();
        return ended;
    }

    InstrumentController controller;
    std::optional<DownloadResult> ended;
};

QString NameOf(const sim::DemoLoggers& demo, int i) {
    return demo.ModelCode(i) + u'_' + demo.SerialNumber(i);
}

TEST(Controller, FindsTheLoggersOfItsDeviceSettingsOnly) {
    sim::DemoOptions options;
    options.sampleCount = 50;
    sim::DemoLoggers demo(options);
    ASSERT_TRUE(demo.IsValid()) << demo.ErrorText().toStdString();
    ControllerRun run(demo);
    const auto found = run.controller.FindInstruments();
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), static_cast<std::size_t>(demo.Count()));
    for (int i = 0; i < demo.Count(); ++i) {
        const auto record = run.Find(NameOf(demo, i));
        ASSERT_TRUE(record.has_value()) << i;
        EXPECT_EQ(record->devicePath, demo.PortPath(i));
    }
    // A second demo in the same process is another set of devices, not a changed one.
    sim::DemoLoggers other(options);
    ASSERT_TRUE(other.IsValid());
    other.Unplug(0);
    EXPECT_EQ(InstrumentController(other.Devices()).FindInstruments()->size(),
              static_cast<std::size_t>(other.Count() - 1));
    EXPECT_EQ(run.controller.FindInstruments()->size(), static_cast<std::size_t>(demo.Count()));
}

TEST(Controller, DownloadsOneLoggerAfterAnotherAlsoAfterAnUnplugMidway) {
    sim::DemoOptions options;
    options.sampleCount = 200;
    sim::DemoLoggers demo(options);
    ASSERT_TRUE(demo.IsValid()) << demo.ErrorText().toStdString();
    const int k63 = demo.IndexOf(QStringLiteral("K63"));
    const int w4 = demo.IndexOf(QStringLiteral("W4"));
    ControllerRun run(demo);

    auto first = run.Download(NameOf(demo, k63));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->outcome, DownloadOutcome::Ok);
    ASSERT_TRUE(first->image);
    EXPECT_EQ(first->image->InstrumentName(), NameOf(demo, k63));

    // Pulled out after the status and header answers: the download ends as unplugged.
    demo.Runner(w4)->WithEmulator([](sim::LoggerEmulator& e) { e.Faults().UnplugAfterFrames(2); });
    auto pulled = run.Download(NameOf(demo, w4));
    ASSERT_TRUE(pulled.has_value());
    EXPECT_EQ(pulled->outcome, DownloadOutcome::Unplugged);
    EXPECT_FALSE(pulled->image);

    // Back in: the same controller downloads it, and the first logger again.
    demo.Unplug(w4);
    ASSERT_TRUE(demo.Plug(w4)) << demo.ErrorText().toStdString();
    demo.Runner(w4)->WithEmulator([](sim::LoggerEmulator& e) { e.Faults().UnplugAfterFrames(0); });
    for (const int i : {w4, k63}) {
        auto again = run.Download(NameOf(demo, i));
        ASSERT_TRUE(again.has_value()) << i;
        EXPECT_EQ(again->outcome, DownloadOutcome::Ok) << i;
        ASSERT_TRUE(again->image) << i;
        EXPECT_EQ(again->image->InstrumentName(), NameOf(demo, i));
    }
}

} // namespace
} // namespace qdl::testing

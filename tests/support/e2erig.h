// One emulated logger on a pseudo-terminal, the programs' port link opened on it, and a
// logger session on the Qt event loop, wired the way the programs wire them: the link
// hands every chunk to the event-loop thread, and a hang-up of the line stands in for the
// device-removal event.
#pragma once

#include "dataloggerdoc.h"
#include "documenttarget.h"
#include "loggeremulator.h"
#include "portlink.h"
#include "ptyrunner.h"
#include "qttimerhost.h"
#include "sessionfakes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace qdl::testing {

class E2eRig : public FilledDocuments {
public:
    // A finished download refills the document the same instrument filled last, or a new
    // one filled at once, as the new window's first view does.
    E2eRig() {
        timers.SetHandler([this](int id) { session.OnTimer(id); });
        documents.onEnded = [this](const DownloadResult& result) {
            if (result.image)
                Fill(*result.image);
        };
    }
    E2eRig(const E2eRig&) = delete;
    E2eRig& operator=(const E2eRig&) = delete;
    ~E2eRig() {
        // No chunk reaches the session once the port is closed.
        port.Close();
        runner.reset();
    }

    // Starts the emulated logger and opens the port on it. Empty on success.
    QString Start(const sim::LoggerConfig& config) {
        if (!dir.isValid())
            return QStringLiteral("no temporary directory");
        record.modelCode = config.modelCode;
        record.serialNumber = config.serialNumber;
        if (!FillOnOpening(record))
            return QStringLiteral("unknown model");
        sim::PtyRunnerOptions options;
        options.linkPath = dir.filePath(QStringLiteral("ttyUSB0"));
        runner = std::make_unique<sim::PtyRunner>(std::make_unique<sim::LoggerEmulator>(config),
                                                  options);
        QString error;
        if (!runner->Start(&error))
            return error;
        session.SetInstrument(&record);
        port.SetReceiver([this](std::span<const std::uint8_t> chunk) { session.OnReceive(chunk); });
        port.SetHangUp([this] { session.OnDeviceRemoval(); });
        return OpenPort() ? QString() : QStringLiteral("cannot open the port");
    }

    bool OpenPort() {
        if (port.Open(runner->LinkPath(), static_cast<std::uint32_t>(record.baudRate)) != 0)
            return false;
        session.OnInstrumentOpened();
        return true;
    }

    // Runs one download on the event loop; nullopt when it does not end within limit.
    std::optional<DownloadOutcome> Download(std::chrono::milliseconds limit) {
        const std::size_t before = documents.finished.size();
        QEventLoop loop;
        auto fill = documents.onEnded;
        documents.onEnded = [&loop, fill](const DownloadResult& result) {
            fill(result);
            loop.quit();
        };
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        session.OnReadData();
        if (documents.finished.size() == before)
            loop.exec();
        documents.onEnded = fill;
        if (documents.finished.size() == before)
            return std::nullopt;
        return documents.finished.back();
    }

    // Waits until the session showed a message (an acknowledgement's status text); its text,
    // or nullopt when none came within limit.
    std::optional<QString> WaitForMessage(std::chrono::milliseconds limit) {
        QEventLoop loop;
        QTimer poll;
        poll.callOnTimeout([&] {
            if (!messages.shown.empty())
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        if (messages.shown.empty())
            return std::nullopt;
        return messages.shown.back().first;
    }

    QTemporaryDir dir;
    std::unique_ptr<sim::PtyRunner> runner;
    PortLink port;
    QtTimerHost timers;
    FakeMessages messages;
    FakeProgress progress;
    FakeDocuments documents;
    InstrumentRecord record;
    LoggerSession session{SessionHost{port, timers, messages, ProgressTo(progress), documents,
                                      [this] { return OpenPort(); }}};
};

} // namespace qdl::testing

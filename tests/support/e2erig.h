// One emulated logger on a pseudo-terminal, the real buffered port opened on it, and a
// logger session on the Qt event loop, wired the way the programs wire them: the reader
// hands every chunk to the event-loop thread through a queued call, and a hang-up of the
// line stands in for the device-removal event.
#pragma once

#include "comport.h"
#include "loggeremulator.h"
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

class ComPortSessionPort : public ISessionPort {
public:
    explicit ComPortSessionPort(CComPort& port) : m_port(port) {}
    bool IsOpen() const override { return m_port.IsOpen(); }
    std::size_t Write(std::span<const std::uint8_t> bytes) override { return m_port.Write(bytes); }
    void SetChunkSize(int bytes) override { m_port.SetChunkSize(bytes); }

private:
    CComPort& m_port;
};

class E2eRig {
public:
    // New documents claim the download at once, as the graph's first paint does.
    E2eRig() {
        timers.SetHandler([this](int id) { session.OnTimer(id); });
        documents.onNewDocument = [this] {
            docs.push_back(std::make_unique<CDataloggerDoc>());
            session.ClaimNewDocument(*docs.back());
        };
    }
    E2eRig(const E2eRig&) = delete;
    E2eRig& operator=(const E2eRig&) = delete;
    ~E2eRig() {
        // The reader posts to the context: stop it before anything it posts to goes.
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
        port.SetReceiveCallback([this](std::span<const std::uint8_t> data) {
            std::vector<std::uint8_t> chunk(data.begin(), data.end());
            QMetaObject::invokeMethod(
                &context, [this, chunk = std::move(chunk)] { session.OnReceive(chunk); },
                Qt::QueuedConnection);
        });
        port.SetEndedCallback([this](int) {
            QMetaObject::invokeMethod(
                &context, [this] { session.OnDeviceRemoval(); }, Qt::QueuedConnection);
        });
        return OpenPort() ? QString() : QStringLiteral("cannot open the port");
    }

    bool OpenPort() {
        LineSettings line;
        line.baud = static_cast<std::uint32_t>(record.baudRate);
        if (!port.Open(runner->LinkPath(), line))
            return false;
        session.OnInstrumentOpened();
        return true;
    }

    // Runs one download on the event loop; nullopt when it does not end within limit.
    std::optional<DownloadOutcome> Download(std::chrono::milliseconds limit) {
        const std::size_t before = documents.finished.size();
        QEventLoop loop;
        documents.onFinished = [&loop](DownloadOutcome) { loop.quit(); };
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        session.OnReadData();
        if (documents.finished.size() == before)
            loop.exec();
        documents.onFinished = nullptr;
        if (documents.finished.size() == before)
            return std::nullopt;
        return documents.finished.back();
    }

    QTemporaryDir dir;
    std::unique_ptr<sim::PtyRunner> runner;
    CComPort port;
    ComPortSessionPort portAdapter{port};
    QtTimerHost timers;
    FakeMessages messages;
    FakeProgress progress;
    FakeDocuments documents;
    InstrumentRecord record;
    LoggerSession session{SessionHost{portAdapter, timers, messages, progress, documents,
                                      [this] { return OpenPort(); }}};
    QObject context; // queued chunks run in its (the event loop's) thread
    std::vector<std::unique_ptr<CDataloggerDoc>> docs;
};

} // namespace qdl::testing

// The command-line program's synchronous wrapper around the instrument controller: it
// finds the loggers, opens the chosen one, runs a download or sends settings, and waits in
// an event loop for the controller's typed results; messages are kept as lines, progress
// goes to the progress printer, and one document takes every download.
#pragma once

#include "dataloggerdoc.h"
#include "devicesettings.h"
#include "instrumentcontroller.h"
#include "instrumentrecord.h"
#include "progressprinter.h"
#include "settingsack.h"

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>

namespace qdl::cli {

class LoggerLink : public QObject {
public:
    explicit LoggerLink(DeviceSettings devices, QObject* parent = nullptr);
    ~LoggerLink() override;

    InstrumentController& Controller() { return m_controller; }

    // Opens the instrument's port at its line speed; false with OpenError() set.
    bool Open(const InstrumentRecord& record);
    // Every line with the program's prefix, the fix for a forbidden port fitting this
    // machine.
    QString OpenError() const { return m_openError; }
    InstrumentRecord& Record() { return m_controller.Record(); }

    // Runs a whole download; the outcome, or nullopt when interrupted. The session gives
    // up on a silent logger after its counted repeats.
    std::optional<DownloadOutcome> Download(CDataloggerDoc& doc, bool showProgress);
    // Progress lines when stderr is not a terminal (--progress).
    void SetProgressLines(bool lines) { m_progress.SetLinesWithoutTerminal(lines); }
    // Sends a settings frame and waits for the logger's acknowledgement. Returns the
    // status message shown for it (empty when the model has none), or nullopt when the
    // logger did not take the settings, none came in time, or the wait was interrupted.
    std::optional<QString> SendSettings(std::span<const std::uint8_t> frame, int timeoutMs);

    // Messages the session showed, in order.
    const QStringList& Messages() const { return m_messages; }
    // Ends a running wait (Ctrl+C).
    void Interrupt();
    bool WasInterrupted() const { return m_interrupted; }

private:
    InstrumentController m_controller;
    ProgressPrinter m_progress;
    QString m_openError;

    QEventLoop* m_loop = nullptr;
    std::optional<DownloadResult> m_result;
    std::optional<SettingsAck> m_ack;
    bool m_interrupted = false;
    QStringList m_messages;
};

} // namespace qdl::cli

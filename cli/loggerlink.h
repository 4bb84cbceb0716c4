// The command-line program's host of the logger session: the port link, the event loop's timers,
// messages printed as lines, the progress printer, and one document that every download fills.
#pragma once

#include "dataloggerdoc.h"
#include "instrumentrecord.h"
#include "loggersession.h"
#include "portlink.h"
#include "progressprinter.h"
#include "qttimerhost.h"
#include "sessionhost.h"

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace qdl::cli {

class LoggerLink : public QObject, IMessageSink, IDocumentHost {
public:
    explicit LoggerLink(QObject* parent = nullptr);
    ~LoggerLink() override;

    // Opens the instrument's port at its line speed; false with OpenError() set.
    bool Open(const InstrumentRecord& record);
    QString OpenError() const { return m_openError; }
    int OpenErrno() const { return m_openErrno; }
    InstrumentRecord& Record() { return m_record; }

    // Runs a whole download; the outcome, or nullopt when interrupted. A logger that
    // stays silent for silenceMs (no repeat brings back a lost status answer) ends it as
    // abandoned.
    std::optional<DownloadOutcome> Download(CDataloggerDoc& doc, bool showProgress,
                                            int silenceMs = 20000);
    // Progress lines when stderr is not a terminal (--progress).
    void SetProgressLines(bool lines) { m_progress.SetLinesWithoutTerminal(lines); }
    // Sends a settings frame and waits for the logger's acknowledgement. Returns the
    // status message shown for it, or nullopt when none came (or interrupted).
    std::optional<QString> SendSettings(std::span<const std::uint8_t> frame, int timeoutMs);

    // Messages the session showed, in order.
    const QStringList& Messages() const { return m_messages; }
    // Ends a running wait (Ctrl+C).
    void Interrupt();
    bool WasInterrupted() const { return m_interrupted; }

private:
    // IMessageSink
    void ShowMessage(const QString& text, MessageIcon icon) override;
    // IDocumentHost
    void DownloadEnded(const DownloadResult& result) override;

    PortLink m_link;
    QtTimerHost m_timers;
    ProgressPrinter m_progress;
    LoggerSession m_session;
    InstrumentRecord m_record;
    QString m_openError;
    int m_openErrno = 0;

    QEventLoop* m_loop = nullptr;
    QTimer m_silence;
    bool m_downloading = false; // messages then do not end the wait
    std::optional<DownloadResult> m_result;
    bool m_interrupted = false;
    QStringList m_messages;
};

} // namespace qdl::cli

#include "loggerlink.h"

#include "documenttarget.h"
#include "instrumentopener.h"
#include "openhint.h"
#include "progresswindow.h"

#include <QTimer>

namespace qdl::cli {

LoggerLink::LoggerLink(QObject* parent) : QObject(parent) {
    connect(&m_controller, &InstrumentController::received, this, [this] {
        if (m_silence.isActive())
            m_silence.start();
    });
    connect(&m_controller, &InstrumentController::progress, this,
            [this](DownloadProgress progress) { ShowProgress(m_progress, progress); });
    connect(&m_controller, &InstrumentController::message, this,
            [this](const QString& text, MessageIcon) { m_messages << text; });
    connect(&m_controller, &InstrumentController::downloadEnded, this,
            [this](const DownloadResult& result) {
                m_result = result;
                if (m_loop)
                    m_loop->quit();
            });
    connect(&m_controller, &InstrumentController::settingsAcknowledged, this,
            [this](const SettingsAck& ack) {
                m_ack = ack;
                if (m_loop)
                    m_loop->quit();
            });
}

LoggerLink::~LoggerLink() {
    // No chunk reaches the session once the port is closed.
    m_controller.Stop();
}

bool LoggerLink::Open(const InstrumentRecord& record) {
    m_openErrno = m_controller.OpenInstrument(record);
    if (m_openErrno != 0)
        m_openError =
            OpenFailureText(DevicePathOf(record), m_openErrno, PermissionContext::OfThisMachine());
    return m_openErrno == 0;
}

std::optional<DownloadOutcome> LoggerLink::Download(CDataloggerDoc& doc, bool showProgress,
                                                    int silenceMs) {
    m_result.reset();
    m_progress.SetVisible(showProgress);
    QEventLoop loop;
    m_loop = &loop;
    m_silence.setSingleShot(true);
    m_silence.callOnTimeout(&loop, &QEventLoop::quit);
    m_silence.start(silenceMs);
    QTimer::singleShot(0, this, [this] { m_controller.ReadData(); });
    loop.exec();
    m_silence.stop();
    m_silence.disconnect();
    m_loop = nullptr;
    if (m_interrupted)
        return std::nullopt;
    if (!m_result)
        return DownloadOutcome::Abandoned; // silent for too long
    // The command line has one document; it takes every download as a new window's
    // document would, with the download's graph settings (saved in the data file).
    if (m_result->image) {
        DocumentTarget target;
        target.Fill(doc, *m_result->image);
    }
    return m_result->outcome;
}

std::optional<QString> LoggerLink::SendSettings(std::span<const std::uint8_t> frame,
                                                int timeoutMs) {
    m_ack.reset();
    if (!m_controller.SendSettings(frame))
        return std::nullopt; // refused: the port is not open (told as a message)
    QEventLoop loop;
    m_loop = &loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    if (!m_ack && !m_interrupted)
        loop.exec();
    m_loop = nullptr;
    if (m_interrupted || !m_ack || !m_ack->taken)
        return std::nullopt;
    return m_ack->message;
}

void LoggerLink::Interrupt() {
    m_interrupted = true;
    if (m_loop)
        m_loop->quit();
}

QString DownloadOutcomeText(DownloadOutcome outcome) {
    switch (outcome) {
    case DownloadOutcome::Abandoned:
        return QStringLiteral("the logger did not answer; download abandoned");
    case DownloadOutcome::Unplugged:
        return QStringLiteral("the logger was unplugged during the download");
    case DownloadOutcome::BadHeader:
        return QStringLiteral("the logger's answer could not be used");
    default:
        return {};
    }
}

} // namespace qdl::cli

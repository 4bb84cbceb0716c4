#include "loggerlink.h"

#include "documenttarget.h"
#include "instrumentopener.h"
#include "openhint.h"
#include "progresswindow.h"

#include <QTimer>

namespace qdl::cli {

LoggerLink::LoggerLink(DeviceSettings devices, QObject* parent)
    : QObject(parent), m_controller(std::move(devices)) {
    m_controller.SetPermissionHint(PermissionHint(PermissionContext::OfThisMachine()));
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
    m_openError.clear();
    if (m_controller.OpenInstrument(record) == 0)
        return true;
    m_openError = WithProgramPrefix(m_controller.OpenError());
    return false;
}

std::optional<DownloadOutcome> LoggerLink::Download(CDataloggerDoc& doc, bool showProgress) {
    m_result.reset();
    m_progress.SetVisible(showProgress);
    QEventLoop loop;
    m_loop = &loop;
    // The session ends every download it starts (a silent logger after its counted
    // repeats), so the wait ends with a result, or with an interruption.
    QTimer::singleShot(0, this, [this] {
        if (!m_controller.ReadData() && m_loop)
            m_loop->quit();
    });
    if (!m_interrupted)
        loop.exec();
    m_loop = nullptr;
    if (m_interrupted)
        return std::nullopt;
    if (!m_result)
        return DownloadOutcome::Abandoned; // no download could be started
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

} // namespace qdl::cli

#include "loggerlink.h"

#include "documenttarget.h"

#include "instrumentopener.h"
#include "openhint.h"

#include <QTimer>

namespace qdl::cli {

LoggerLink::LoggerLink(QObject* parent)
    : QObject(parent), m_timers([this](int id) { m_session.OnTimer(id); }),
      m_session(SessionHost{m_link, m_timers, *this, m_progress, *this,
                            [this] { return Open(m_record); }}) {
    m_link.SetReceiver([this](std::span<const std::uint8_t> chunk) {
        if (m_silence.isActive())
            m_silence.start();
        m_session.OnReceive(chunk);
    });
    // A hang-up of the port is this program's news of an unplugged logger.
    m_link.SetHangUp([this] { m_session.OnDeviceRemoval(); });
}

LoggerLink::~LoggerLink() {
    // No chunk reaches the session once the port is closed.
    m_link.Close();
}

bool LoggerLink::Open(const InstrumentRecord& record) {
    m_link.Close();
    m_record = record;
    const QString path = DevicePathOf(m_record);
    m_openErrno = m_link.Open(
        path, static_cast<std::uint32_t>(m_record.Model() ? m_record.Model()->lineSpeed : 115200));
    if (m_openErrno != 0) {
        m_openError = OpenFailureText(path, m_openErrno, PermissionContext::OfThisMachine());
        return false;
    }
    FillOnOpening(m_record);
    m_session.SetInstrument(&m_record);
    m_session.OnInstrumentOpened();
    return true;
}

std::optional<DownloadOutcome> LoggerLink::Download(CDataloggerDoc& doc, bool showProgress,
                                                    int silenceMs) {
    m_downloading = true;
    m_result.reset();
    m_progress.SetVisible(showProgress);
    QEventLoop loop;
    m_loop = &loop;
    m_silence.setSingleShot(true);
    m_silence.callOnTimeout(&loop, &QEventLoop::quit);
    m_silence.start(silenceMs);
    QTimer::singleShot(0, this, [this] { m_session.OnReadData(); });
    loop.exec();
    m_silence.stop();
    m_silence.disconnect();
    m_loop = nullptr;
    m_downloading = false;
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
    const qsizetype before = m_messages.size();
    QEventLoop loop;
    m_loop = &loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    m_session.SendSettings(frame);
    if (m_messages.size() == before)
        loop.exec();
    m_loop = nullptr;
    if (m_interrupted || m_messages.size() == before)
        return std::nullopt;
    return m_messages.back();
}

void LoggerLink::Interrupt() {
    m_interrupted = true;
    if (m_loop)
        m_loop->quit();
}

void LoggerLink::ShowMessage(const QString& text, MessageIcon) {
    m_messages << text;
    // A settings acknowledgement ends the wait for it.
    if (m_loop && !m_downloading)
        m_loop->quit();
}

void LoggerLink::DownloadEnded(const DownloadResult& result) {
    m_result = result;
    if (m_loop)
        m_loop->quit();
}

} // namespace qdl::cli

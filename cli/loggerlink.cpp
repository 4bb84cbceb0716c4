#include "loggerlink.h"

#include "instrumentopener.h"

#include <QByteArray>
#include <QTimer>

namespace qdl::cli {

LoggerLink::LoggerLink(QObject* parent)
    : QObject(parent), m_timers([this](int id) { m_session.OnTimer(id); }),
      m_session(SessionHost{*this, m_timers, *this, m_progress, *this,
                            [this] { return Open(m_record); }}) {}

LoggerLink::~LoggerLink() {
    // No reader callback runs once the port is closed.
    m_port.Close();
}

bool LoggerLink::Open(const InstrumentRecord& record) {
    m_port.Close();
    m_record = record;
    const QString path = DevicePathOf(m_record);
    if (!m_port.Open(
            path,
            static_cast<std::uint32_t>(m_record.Model() ? m_record.Model()->lineSpeed : 115200), 2,
            8, 0, 0)) {
        m_openErrno = m_port.LastError();
        m_openError = OpenFailureMessage(path, m_openErrno);
        return false;
    }
    FillOnOpening(m_record);
    // The reader hands every chunk to the event loop, where the session runs.
    m_port.SetReceiveCallback([this](std::span<const std::uint8_t> chunk) {
        QByteArray copy(reinterpret_cast<const char*>(chunk.data()),
                        static_cast<qsizetype>(chunk.size()));
        QMetaObject::invokeMethod(
            this,
            [this, copy] {
                if (m_silence.isActive())
                    m_silence.start();
                m_session.OnReceive({reinterpret_cast<const std::uint8_t*>(copy.constData()),
                                     static_cast<std::size_t>(copy.size())});
            },
            Qt::QueuedConnection);
    });
    // A hang-up of the port is this program's news of an unplugged logger.
    m_port.SetEndedCallback([this](int) {
        QMetaObject::invokeMethod(
            this, [this] { m_session.OnDeviceRemoval(); }, Qt::QueuedConnection);
    });
    m_session.SetInstrument(&m_record);
    m_session.OnInstrumentOpened();
    return true;
}

std::optional<DownloadOutcome> LoggerLink::Download(CDataloggerDoc& doc, bool showProgress,
                                                    int silenceMs) {
    m_doc = &doc;
    m_outcome.reset();
    m_built = false;
    m_progress.SetVisible(showProgress);
    QEventLoop loop;
    m_loop = &loop;
    m_silence.setSingleShot(true);
    m_silence.callOnTimeout(&loop, [this, &loop] {
        if (!m_outcome)
            m_outcome = DownloadOutcome::Abandoned;
        loop.quit();
    });
    m_silence.start(silenceMs);
    QTimer::singleShot(0, this, [this] { m_session.OnReadData(); });
    loop.exec();
    m_silence.stop();
    m_silence.disconnect();
    m_loop = nullptr;
    if (m_interrupted)
        return std::nullopt;
    return m_outcome;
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
    if (m_loop && !m_doc)
        m_loop->quit();
}

void LoggerLink::RequestNewDocument() {
    // The command line has one document; it claims every download.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_doc)
                m_session.ClaimNewDocument(*m_doc);
            QuitWhenDone();
        },
        Qt::QueuedConnection);
}

void LoggerLink::DatasetBuilt(CDataloggerDoc&, const QStringList&) {
    m_built = true;
    QuitWhenDone();
}

void LoggerLink::DownloadFinished(DownloadOutcome outcome) {
    m_outcome = outcome;
    QuitWhenDone();
}

void LoggerLink::QuitWhenDone() {
    if (!m_loop || !m_outcome)
        return;
    if (*m_outcome != DownloadOutcome::Ok || m_built)
        m_loop->quit();
}

} // namespace qdl::cli

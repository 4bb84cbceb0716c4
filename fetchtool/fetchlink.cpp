#include "fetchlink.h"

#include "serialexception.h"

namespace qdl::fetch {

int ParsePortNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

std::chrono::milliseconds FetchReadInterval() {
    const std::chrono::milliseconds tool = ComPortOptions::Fetchbench().readInterval;
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("DATALOGGER_FETCH_READ_INTERVAL_MS", &ok);
    return ok && ms >= 1 && ms <= tool.count() ? std::chrono::milliseconds(ms) : tool;
}

namespace {

ComPortOptions LinkOptions() {
    ComPortOptions options = ComPortOptions::Fetchbench();
    options.readInterval = FetchReadInterval();
    return options;
}

} // namespace

FetchLink::FetchLink(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_port(LinkOptions()) {
    m_port.SetReceiveCallback([this](std::span<const std::uint8_t> data) {
        std::vector<std::uint8_t> chunk(data.begin(), data.end());
        QMetaObject::invokeMethod(
            this,
            [this, chunk = std::move(chunk)] {
                if (m_handler)
                    m_handler(chunk);
            },
            Qt::QueuedConnection);
    });
}

FetchLink::~FetchLink() {
    // Joins the reader before anything it posts to goes away.
    m_port.Close();
}

template <typename OpenDevice> bool FetchLink::OpenWith(OpenDevice open) {
    m_error.clear();
    // The earlier port's reader is joined first, so only this port's end is told.
    Close();
    const std::uint64_t generation = m_generation;
    m_port.SetEndedCallback([this, generation](int) {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation && m_ended)
                    m_ended();
            },
            Qt::QueuedConnection);
    });
    try {
        if (open()) {
            m_port.SetChunkSize(kChunkSize);
            return true;
        }
        m_error = m_port.LastErrorText();
    } catch (const CSerialException& e) {
        // The port's set-up after the device opened failed; it is closed again.
        m_error = e.GetErrorMessage();
    }
    return false;
}

bool FetchLink::Open(int port) {
    return OpenWith([&] { return m_port.Open(port); });
}

bool FetchLink::Open(const QString& devicePath) {
    return OpenWith([&] { return m_port.Open(devicePath); });
}

void FetchLink::Close() {
    m_port.Close();
    ++m_generation;
}

} // namespace qdl::fetch

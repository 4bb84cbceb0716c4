/*
 * Sets up the fetch tool's port link and its open and close paths. Options come from the tool's
 * set, with the read interval possibly shortened by an environment variable. A successful open
 * then sets the chunk size.
 */
#include "fetchlink.h"

namespace qdl::fetch {

// Trimmed, base 10: " 3 " gives 3, "-1" gives -1, and "COM3" or an empty field gives 0.
int ParsePortNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

std::chrono::milliseconds FetchReadInterval() {
    const std::chrono::milliseconds tool = ComPortOptions::Fetchbench().readInterval;
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("DATALOGGER_FETCH_READ_INTERVAL_MS", &ok);
    // A set value of 5 gives 5 ms; 0, a value above the tool's interval, or a non-number falls
    // back to the tool's interval.
    return ok && ms >= 1 && ms <= tool.count() ? std::chrono::milliseconds(ms) : tool;
}

namespace {

ComPortOptions LinkOptions() {
    ComPortOptions options = ComPortOptions::Fetchbench();
    options.readInterval = FetchReadInterval();
    return options;
}

} // namespace

FetchLink::FetchLink(Handler handler, QObject* parent) : QObject(parent), m_link(LinkOptions()) {
    m_link.SetReceiver(std::move(handler));
}

FetchLink::~FetchLink() {
    // Joins the reader before anything it posts to goes away.
    m_link.Close();
}

void FetchLink::SetEndedHandler(std::function<void()> ended) {
    m_link.SetHangUp(std::move(ended));
}

bool FetchLink::Opened(int error) {
    if (error != 0)
        return false;
    m_link.SetChunkSize(kChunkSize);
    return true;
}

bool FetchLink::Open(int port) {
    return Opened(m_link.Open(port));
}

bool FetchLink::Open(const QString& devicePath) {
    return Opened(m_link.Open(devicePath, kDefaultLine));
}

void FetchLink::Close() {
    m_link.Close();
}

} // namespace qdl::fetch

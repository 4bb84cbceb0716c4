// The fetch tool's port: the port link with the tool's options (115200 bit/s 8N1,
// 20-byte writes, chunks of 100 bytes, failures raised). The link hands every chunk to
// this object's thread, so the fetch runs on one thread only, and drops what the reader
// of an earlier open still had on its way.
#pragma once

#include "portlink.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qdl::fetch {

inline constexpr char kOpenFailed[] = "can't open comport!";
inline constexpr char kOpenSucceeded[] = "Open comport succeed!";
inline constexpr int kChunkSize = 100;

// The port number typed into the dialog: a signed decimal integer, 0 for anything else.
int ParsePortNumber(const QString& text);

// The reader's read interval: the tool's 200 ms, or DATALOGGER_FETCH_READ_INTERVAL_MS
// (1 to 200) when set. A whole fetch waits out the interval once per block (about a
// minute in all), so tests of whole fetches run with a short one.
std::chrono::milliseconds FetchReadInterval();

class FetchLink : public QObject {
public:
    using Handler = std::function<void(std::span<const std::uint8_t>)>;

    // handler runs on this object's thread for every chunk received.
    explicit FetchLink(Handler handler, QObject* parent = nullptr);
    ~FetchLink() override;

    // Runs on this object's thread when the open port went away on its own (unplugged,
    // failed device); never for a port closed here.
    void SetEndedHandler(std::function<void()> ended);

    // Port number n opens the device the port pattern gives for n; a path opens that
    // device. False when it cannot be opened; ErrorText() says why.
    bool Open(int port);
    bool Open(const QString& devicePath);
    void Close();
    bool IsOpen() const { return m_link.IsOpen(); }
    QString DevicePath() const { return m_link.DevicePath(); }
    QString ErrorText() const { return m_link.ErrorText(); }

    std::size_t Write(std::span<const std::uint8_t> frame) { return m_link.Write(frame); }

private:
    bool Opened(int error);

    PortLink m_link;
};

} // namespace qdl::fetch

// The fetch: the header request, 264 block requests one after the other, a watchdog timer
// that repeats the request and gives up after three quiet ticks, and the list build.
// Runs on one thread (the event loop's); the port's reader hands its chunks over.
#pragma once

#include "fetchprotocol.h"
#include "fetchrecords.h"
#include "timerhost.h"

#include <QString>

#include <ctime>
#include <functional>
#include <span>
#include <string>

namespace qdl::fetch {

inline constexpr char kNotConnected[] = "Not connect device!";
inline constexpr char kBadHeader[] = "The logger's header answer is not usable!";
inline constexpr char kUnplugged[] = "The logger was unplugged!";

// How a fetch ended.
enum class FetchEnd {
    Complete,  // every block arrived
    Silent,    // the logger fell silent (nothing at all, or part of the blocks)
    BadHeader, // bytes arrived while the header was awaited, but no usable header answer
    Unplugged, // the port went away during the fetch
};

// What the fetch shows and sends; the dialog and the command line implement it.
class IFetchHost {
public:
    virtual ~IFetchHost() = default;
    virtual std::size_t Write(std::span<const std::uint8_t> frame) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ShowHeaderText(const QString& text) = 0;
    virtual void SetProgressRange(int low, int high) = 0;
    virtual void SetProgress(int position) = 0;
    // Every list build ends here; batch holds the records that arrived (maybe none; none
    // before a usable header).
    virtual void ListBuilt(FetchBatch batch, FetchEnd end) = 0;
};

enum class FetchState { Idle = 0, AwaitingHeader = 1, FetchingBlocks = 2 };

class FetchSession {
public:
    using Clock = std::function<std::time_t()>;

    FetchSession(IFetchHost& host, ITimerHost& timers, Clock now = {});

    void SetConnected(bool connected) { m_connected = connected; }
    bool IsConnected() const { return m_connected; }

    // "Get Data": starts over from the header request.
    void GetData();
    // A chunk of bytes from the port.
    void OnReceive(std::span<const std::uint8_t> bytes);
    void OnTimer(int id);
    // The port went away (unplugged): a fetch under way ends with what arrived, and the
    // tool counts as not connected until the port is opened again.
    void OnPortEnded();

    FetchState State() const { return m_state; }
    int BlockCount() const { return m_blockCount; }
    int RetryCount() const { return m_retryCount; }
    const std::string& HexText() const { return m_hexText; }
    const FetchHeader& Header() const { return m_header; }
    // Records placed in the list by the last list build.
    int RecordCount() const { return m_recordCount; }

private:
    void Send(const Frame& frame);
    void TakeHeader();
    void TakeBlocks();
    void BuildList(FetchEnd end);

    IFetchHost& m_host;
    ITimerHost& m_timers;
    Clock m_now;
    bool m_connected = false;
    FetchState m_state = FetchState::Idle;
    bool m_noProgress = false;
    int m_retryCount = 0;
    int m_blockCount = 0;
    std::string m_hexText;
    std::size_t m_searchedTo = 0; // text before this holds no answer start
    bool m_heardWhileAwaitingHeader = false;
    int m_recordCount = 0;
    FetchHeader m_header;
};

} // namespace qdl::fetch

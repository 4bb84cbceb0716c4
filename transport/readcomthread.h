// The reader of a CComPort: one thread that waits in poll() on the port and on an eventfd,
// reads whatever arrives and delivers it in chunks to the receive callback, on its own
// thread. A read ends when the chunk size is reached, or when the read interval passes
// without a further byte after the first, so a delivery holds 1 to chunk-size bytes.
#pragma once

#include "callbackslot.h"
#include "uniquefd.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

namespace qdl {

class CSerialPort;

using ReceiveCallback = void(std::span<const std::uint8_t> data);
// Called on the reader thread when the reader stopped on its own: the device hung up or
// failed. error is the errno value (EIO for a hang-up the device gave no reason for).
using EndedCallback = void(int error);

class CReadComThread {
public:
    static constexpr int kMaxChunkSize = 2048;

    CReadComThread(CSerialPort& port, std::chrono::milliseconds readInterval, int chunkSize,
                   const CallbackSlot<ReceiveCallback>& onReceive,
                   const CallbackSlot<EndedCallback>& onEnded);
    ~CReadComThread(); // stops and joins
    CReadComThread(const CReadComThread&) = delete;
    CReadComThread& operator=(const CReadComThread&) = delete;

    // Creates the wake-up eventfd and starts the thread. Returns 0 or the errno value.
    int Start();
    // Wakes the thread and joins it. No callback runs after Stop returns. Must not be
    // called from the reader thread itself (from a callback).
    void Stop();

    // Read by the reader when a read starts (at its first byte); clamped to 1 .. kMaxChunkSize.
    void SetChunkSize(int size);
    int ChunkSize() const { return m_chunkSize.load(); }
    // Drops what the line holds and what a read under way has gathered but not delivered,
    // so no answer can begin with bytes that arrived before this call. Under the read lock:
    // a read takes place wholly before the drop (its bytes are dropped) or wholly after it.
    void DiscardInput();
    // How many discards there were; the receive callback, which runs under the read lock
    // (and so must not call DiscardInput), sees the count its chunk belongs to.
    std::uint64_t DiscardCount() const { return m_discards.load(); }
    // Whether the thread is inside its loop (false before Start, after a hang-up, after Stop).
    bool IsRunning() const { return m_running.load(); }

private:
    enum class Wait { Readable, HangUp, TimedOut, Stop, Resized };

    void Run();
    // Waits until the port has bytes or hung up, the stop event fires, or timeoutMs passes
    // (-1: no limit). After a hang-up bytes may still wait to be read.
    Wait WaitForPort(int timeoutMs);
    // Reads one chunk; returns its length (0 when stopped). Sets ended and error when the
    // device hung up or failed; bytes read before that are still returned.
    std::size_t ReadChunk(bool& ended, int& error);

    CSerialPort& m_port;
    const std::chrono::milliseconds m_readInterval;
    const CallbackSlot<ReceiveCallback>& m_onReceive;
    const CallbackSlot<EndedCallback>& m_onEnded;
    std::atomic<int> m_chunkSize;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    UniqueFd m_wake;
    UniqueFd m_resized;    // signalled by SetChunkSize while a read waits
    std::mutex m_readLock; // a read, a delivery and a discard exclude each other
    std::atomic<std::uint64_t> m_discards{0};
    std::uint64_t m_heldDiscards = 0; // the discard count the buffered bytes belong to
    std::array<std::uint8_t, kMaxChunkSize> m_buffer{};
    std::thread m_thread;
};

} // namespace qdl

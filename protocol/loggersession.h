// The exchange with the open logger: command frames with their repeats, the assembly of
// answers, the block-by-block memory download and one end-of-download result for the
// host. Runs entirely on the host's event-loop thread: the host hands every chunk
// the port delivers to OnReceive there, and fires the timers through OnTimer.
#pragma once

#include "commandframes.h"
#include "instrumentrecord.h"
#include "loggerheader.h"
#include "sessionhost.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qdl {

// Where the exchange stands; it alone decides what an answer or a timer tick does.
enum class SessionState {
    Idle,              // nothing asked for; bytes that arrive are dropped
    AwaitingAck,       // a settings frame is out; its acknowledgement is awaited (no repeats)
    AwaitingStatus,    // status request sent; repeated until answered
    AwaitingHeader,    // status answer in; the header answer follows by itself
    FirstBlockPending, // header decoded; the line must stay quiet until the first request
    AwaitingBlock,     // a block request is out; repeated until answered
    StoringBlock,      // a block waits in the receive buffer; the line must stay quiet
};

class LoggerSession {
public:
    // Largest block a logger can announce (16-bit) and what the reader is asked for at most.
    static constexpr std::size_t kRxCapacity = 65535;
    static constexpr int kMaxChunk = 2048;

    explicit LoggerSession(SessionHost host);
    LoggerSession(const LoggerSession&) = delete;
    LoggerSession& operator=(const LoggerSession&) = delete;

    // The selected instrument; nullptr when none. The host resets it whenever the
    // instrument table is rebuilt. DecodeHeader updates its units and alarm flags.
    void SetInstrument(InstrumentRecord* record) { m_record = record; }
    InstrumentRecord* Instrument() const { return m_record; }

    // After the host opened the instrument's port.
    void OnInstrumentOpened();
    // "Read Datalogger Data": starts a download with the status request.
    void OnReadData();
    // A settings frame (the model's frame length of bytes) from a settings dialog. Refused
    // (false, nothing sent) while a download runs; false with a message when the port is
    // not open.
    bool SendSettings(std::span<const std::uint8_t> frame);
    // One chunk delivered by the port's reader, on the event-loop thread.
    void OnReceive(std::span<const std::uint8_t> chunk);
    // Timers 2, 5 and 7; false for any other id.
    bool OnTimer(int id);
    // A device was removed: repeats stop and a running download ends.
    void OnDeviceRemoval();

    SessionState State() const { return m_state; }
    bool IsDownloading() const;
    // How the last download ended; nullopt before the first one ends.
    std::optional<DownloadOutcome> LastOutcome() const { return m_lastOutcome; }
    // The last message shown since the last download started; empty when none.
    const QString& LastMessage() const { return m_lastMessage; }
    const LoggerHeader& Header() const { return m_loggerHeader; }
    std::uint32_t ImageSize() const { return m_imageSize; }
    bool HoldsImage() const { return !m_image.empty(); }
    // The memory image while a download fills it; the result takes it at the end.
    std::span<const std::uint8_t> Image() const { return m_image; }
    std::uint16_t BlockSize() const { return m_blockSize; }

private:
    bool SendFrame(std::span<const std::uint8_t> frame);
    void Message(const QString& text, MessageIcon icon);
    int RepeatInterval() const;
    void SetExpected(std::size_t bytes);
    int FrameLength() const;
    std::span<const std::uint8_t> LastFrame() const;

    void OnAcknowledgement();
    void OnStatusOrHeader();
    void OnStatusAnswer();
    void OnHeaderAnswer();
    void OnBlockReceived();
    void OnRepeatTick();
    // Sends the last frame again (counting towards the limit) after discarding the input.
    void Repeat();
    // Drops the answer being assembled or waiting to be stored and asks for it again.
    void RepeatUntrusted();
    void WaitForQuiet(int timer, int ms);
    // Whether bytes behind the answer are a trailer the logger is known to send (counted).
    bool TrailerExpected(std::size_t bytes);
    void OnFirstBlockTick();
    void OnStoreBlockTick();
    void RequestBlock(bool lastBlock);
    void Complete();
    void Abandon();
    void StopDownload();
    void EndDownload(DownloadOutcome outcome, const QString& text, MessageIcon icon);
    void Finish(DownloadResult result);
    void ReportProgress(DownloadProgress::Step step, std::uint32_t done);
    // The progress shown goes away (the Stopped report), once.
    void EndProgress();

    SessionHost m_host;
    InstrumentRecord* m_record = nullptr;
    SessionState m_state = SessionState::Idle;

    // The exchange.
    CommandFrame m_lastFrame{};
    std::vector<std::uint8_t> m_rxBuffer;
    std::uint32_t m_rxCount = 0;
    std::size_t m_expected = 0;
    std::uint8_t m_retryCount = 0; // repeats of the last frame sent
    std::size_t m_trailer = 0;     // bytes dropped behind the block waiting to be stored

    // The download.
    std::uint16_t m_blockSize = 0;
    std::uint32_t m_stored = 0;
    LoggerHeader m_loggerHeader;
    std::uint32_t m_imageSize = 0;
    std::vector<std::uint8_t> m_image;
    std::uint16_t m_blockNumber = 0;
    float m_rangeFactor = 1.0f;
    // The record as the image's header left it; the table may be rebuilt before the
    // host builds the dataset.
    std::optional<InstrumentRecord> m_imageRecord;

    bool m_progressShown = false; // reported since the first block request
    std::optional<DownloadOutcome> m_lastOutcome;
    QString m_lastMessage;
};

} // namespace qdl

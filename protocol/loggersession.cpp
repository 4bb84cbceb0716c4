#include "loggersession.h"

#include "headerdecoder.h"
#include "ids.h"
#include "settingsack.h"
#include "timerhost.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace qdl {
namespace {

const QString kNotOpenText = QStringLiteral("The COM port isn't opened!");
const QString kLoggingText = QStringLiteral(
    "The logger is logging! Push and keep holding the REC-button for at least 2 seconds until "
    "\"REC\" will disappear from the LCD. By this the logging process is stopped. ");
const QString kNoDataText = QStringLiteral("There is no data in the logger!");
const QString kBadStatusText = QStringLiteral("The logger's status answer is not valid!");
const QString kBadHeaderText = QStringLiteral("The logger's header answer is not valid!");

// Frames go unanswered for this many repeats before a download is abandoned.
constexpr int kMaxRepeats = 5;

// The status request's repeat interval: the block size that sets the interval of block
// requests is not known before the status answer, so it gets that of a 1024-byte block.
constexpr int kStatusRepeatMs = 2048;

// The states that wait for an answer to a frame and repeat the frame when none comes.
bool Repeats(SessionState state) {
    return state == SessionState::AwaitingStatus || state == SessionState::AwaitingHeader ||
           state == SessionState::AwaitingBlock;
}

} // namespace

LoggerSession::LoggerSession(SessionHost host)
    : m_host(std::move(host)), m_rxBuffer(kRxCapacity), m_expected(frame::kStatusAnswerLength) {}

bool LoggerSession::IsDownloading() const {
    return m_state != SessionState::Idle && m_state != SessionState::AwaitingAck;
}

// ---- the exchange ----

bool LoggerSession::SendFrame(std::span<const std::uint8_t> bytes) {
    if (!m_host.port.IsOpen())
        return false;
    // Whatever arrived before the frame is no part of its answer.
    m_host.port.DiscardInput();
    m_host.port.Write(bytes);
    if (Repeats(m_state)) {
        m_retryCount = 0;
        m_host.timers.StartTimer(ids::session::kTimerRepeat, RepeatInterval());
    }
    m_rxCount = 0;
    return true;
}

int LoggerSession::RepeatInterval() const {
    return m_state == SessionState::AwaitingBlock || m_state == SessionState::StoringBlock
               ? std::max(1, 2 * int{m_blockSize})
               : kStatusRepeatMs;
}

void LoggerSession::Message(const QString& text, MessageIcon icon) {
    m_lastMessage = text;
    m_host.messages.ShowMessage(text, icon);
}

void LoggerSession::SetExpected(std::size_t bytes) {
    m_expected = bytes;
    m_host.port.SetChunkSize(static_cast<int>(std::clamp<std::size_t>(bytes, 1, kMaxChunk)));
}

int LoggerSession::FrameLength() const {
    const ModelInfo* model = m_record ? m_record->Model() : nullptr;
    return model ? std::min<int>(model->frameLength, kFrameBufferSize) : int{kFrameBufferSize};
}

std::span<const std::uint8_t> LoggerSession::LastFrame() const {
    return std::span<const std::uint8_t>(m_lastFrame)
        .first(static_cast<std::size_t>(FrameLength()));
}

void LoggerSession::OnInstrumentOpened() {
    if (IsDownloading()) {
        // Reopened under a running download (a discovery for another device): the new
        // reader starts with its default chunk size and any partial answer is gone; the
        // repeat brings it again.
        m_rxCount = 0;
        SetExpected(m_expected);
        return;
    }
    SetExpected(frame::kStatusAnswerLength);
}

bool LoggerSession::SendSettings(std::span<const std::uint8_t> bytes) {
    // The answer would be taken for the awaited one, and a repeat would resend the
    // settings instead of the request.
    if (IsDownloading())
        return false;
    const std::size_t n = std::min(bytes.size(), m_lastFrame.size());
    m_lastFrame.fill(0);
    std::copy_n(bytes.begin(), n, m_lastFrame.begin());
    SetExpected(frame::kAckLength);
    m_state = SessionState::AwaitingAck;
    if (!SendFrame(bytes.first(n))) {
        m_state = SessionState::Idle;
        Message(kNotOpenText, MessageIcon::Information);
        return false;
    }
    return true;
}

void LoggerSession::OnReceive(std::span<const std::uint8_t> chunk) {
    while (!chunk.empty()) {
        switch (m_state) {
        case SessionState::Idle:
            return; // nothing asked for: dropped (every send discards the input anyway)
        case SessionState::FirstBlockPending:
        case SessionState::StoringBlock:
            if (TrailerExpected(chunk.size()))
                return;
            // More bytes than the answer's length: where the answer began cannot be told,
            // so it is not used.
            RepeatUntrusted();
            return;
        default:
            break;
        }
        if (m_rxCount >= m_expected)
            return; // an unusable answer waits for its repeat
        const std::size_t n = std::min(chunk.size(), m_expected - m_rxCount);
        std::memcpy(m_rxBuffer.data() + m_rxCount, chunk.data(), n);
        m_rxCount += static_cast<std::uint32_t>(n);
        chunk = chunk.subspan(n);
        if (m_rxCount < m_expected) {
            // Ask the reader for exactly the bytes still missing, so the rest of an answer
            // that began inside an earlier read is delivered without waiting out the gap.
            m_host.port.SetChunkSize(
                static_cast<int>(std::min<std::size_t>(m_expected - m_rxCount, kMaxChunk)));
            return;
        }
        const SessionState answered = m_state;
        switch (m_state) {
        case SessionState::AwaitingAck:
            OnAcknowledgement();
            return; // bytes after the acknowledgement were not asked for
        case SessionState::AwaitingStatus:
        case SessionState::AwaitingHeader:
            OnStatusOrHeader();
            break;
        case SessionState::AwaitingBlock:
            m_host.timers.StopTimer(ids::session::kTimerRepeat);
            OnBlockReceived();
            break;
        default:
            return;
        }
        if (chunk.empty())
            return;
        // Only the header answer may follow in the same chunk, right behind its status
        // answer. Bytes behind any other answer make it untrusted; after a download ended
        // or a repeat went out they belong to nothing.
        if (answered == SessionState::AwaitingStatus && m_state == SessionState::AwaitingHeader)
            continue;
        if ((m_state == SessionState::FirstBlockPending || m_state == SessionState::StoringBlock) &&
            !TrailerExpected(chunk.size()))
            RepeatUntrusted();
        return;
    }
}

bool LoggerSession::TrailerExpected(std::size_t bytes) {
    // A W2 sends a short answer of its own after the last block of its memory; up to that
    // many bytes behind the last block are dropped, not taken as a shifted block.
    const bool lastBlockOfW2 = m_state == SessionState::StoringBlock && m_imageRecord &&
                               m_imageRecord->modelCode == QLatin1StringView("W2") &&
                               m_stored + m_expected >= m_imageSize;
    if (!lastBlockOfW2 || m_trailer + bytes > frame::kStatusAnswerLength)
        return false;
    m_trailer += bytes;
    return true;
}

void LoggerSession::RepeatUntrusted() {
    m_host.timers.StopTimer(ids::session::kTimerStoreBlock);
    m_host.timers.StopTimer(ids::session::kTimerFirstBlock);
    if (m_state == SessionState::StoringBlock) {
        m_state = SessionState::AwaitingBlock; // the same block again, same length
    } else if (m_state == SessionState::FirstBlockPending ||
               m_state == SessionState::AwaitingHeader) {
        // The header answer comes only behind a status answer: ask for both again.
        m_state = SessionState::AwaitingStatus;
        m_expected = frame::kStatusAnswerLength;
    }
    Repeat();
}

void LoggerSession::OnAcknowledgement() {
    m_state = SessionState::Idle;
    m_rxCount = 0;
    SettingsAck ack;
    ack.taken = m_rxBuffer[0] == frame::kSettingsTaken;
    if (ack.taken && m_record) {
        if (auto text = SettingsAckMessage(m_record->modelCode, m_lastFrame)) {
            ack.message = *text;
            Message(*text, MessageIcon::Information);
        }
    }
    if (m_host.settingsAcknowledged)
        m_host.settingsAcknowledged(ack);
}

void LoggerSession::OnStatusOrHeader() {
    const std::uint8_t first = m_rxBuffer[0];
    if (first == frame::kLogging) {
        m_rxCount = 0;
        EndDownload(DownloadOutcome::Logging, kLoggingText, MessageIcon::Information);
    } else if (first == frame::kStatus) {
        OnStatusAnswer();
    } else if (first == frame::kBlock && m_state == SessionState::AwaitingHeader) {
        OnHeaderAnswer();
    }
    // Anything else (noise on the line, a header before its status, an answer that does
    // not start where it should) is ignored, and so is all that follows it, until the
    // repeat discards the input and asks again.
}

void LoggerSession::OnStatusAnswer() {
    const std::uint8_t headerLength = m_rxBuffer[1];
    const auto blockSize = qFromLittleEndian<std::uint16_t>(m_rxBuffer.data() + 2);
    m_rxCount = 0;
    // A zero block size or header length would leave nothing to wait for.
    if (headerLength == 0 || blockSize == 0) {
        EndDownload(DownloadOutcome::BadHeader, kBadStatusText, MessageIcon::Warning);
        return;
    }
    m_blockSize = blockSize;
    SetExpected(headerLength);
    m_state = SessionState::AwaitingHeader;
    // The header follows by itself; it gets a whole interval, the count goes on.
    m_host.timers.StartTimer(ids::session::kTimerRepeat, RepeatInterval());
}

void LoggerSession::OnHeaderAnswer() {
    m_host.timers.StopTimer(ids::session::kTimerRepeat);
    if (!m_record) {
        m_rxCount = 0;
        EndDownload(DownloadOutcome::BadHeader, kBadHeaderText, MessageIcon::Warning);
        return;
    }
    const auto answer = std::span<const std::uint8_t>(m_rxBuffer).first(m_expected);
    const DecodedHeader d = DecodeHeader(answer, *m_record, m_blockSize);
    m_rxCount = 0;
    switch (d.status) {
    case DecodeStatus::Ok:
        break;
    case DecodeStatus::NoData:
        EndDownload(DownloadOutcome::NoData, kNoDataText, MessageIcon::Plain);
        return;
    case DecodeStatus::TooShort:
    case DecodeStatus::UnknownModel:
    case DecodeStatus::BadIndex:
        EndDownload(DownloadOutcome::BadHeader, kBadHeaderText, MessageIcon::Warning);
        return;
    }
    // Blocks so small that the block counter wraps before the whole memory is fetched
    // would fetch the memory's start again in place of its end.
    const ModelInfo* model = m_record->Model();
    const std::uint64_t blocks = (std::uint64_t{d.imageSize} + m_blockSize - 1) / m_blockSize;
    if (model && model->blockWrap > 0 && blocks > static_cast<std::uint64_t>(model->blockWrap)) {
        EndDownload(DownloadOutcome::BadHeader, kBadStatusText, MessageIcon::Warning);
        return;
    }
    m_loggerHeader = d.header;
    m_imageSize = d.imageSize;
    if (m_image.size() != m_imageSize)
        m_image.assign(m_imageSize, 0);
    m_imageRecord = *m_record;
    m_blockNumber = d.firstBlock;
    m_rangeFactor = d.rangeFactor;
    m_expected = std::min<std::uint32_t>(m_imageSize, m_blockSize);
    m_state = SessionState::FirstBlockPending;
    WaitForQuiet(ids::session::kTimerFirstBlock, ids::session::kFirstBlockDelayMs);
}

void LoggerSession::WaitForQuiet(int timer, int ms) {
    // An answer counts only when the line stays quiet behind it: any byte delivered at
    // once (a chunk of one byte) before the timer makes it untrusted. After a repeat the
    // earlier request's answer may still come, so the wait is then a repeat interval.
    m_host.port.SetChunkSize(1);
    m_host.timers.StartTimer(timer, m_retryCount > 0 ? RepeatInterval() : ms);
}

bool LoggerSession::OnTimer(int id) {
    switch (id) {
    case ids::session::kTimerRepeat:
        OnRepeatTick();
        return true;
    case ids::session::kTimerStoreBlock:
        OnStoreBlockTick();
        return true;
    case ids::session::kTimerFirstBlock:
        OnFirstBlockTick();
        return true;
    default:
        return false;
    }
}

void LoggerSession::OnRepeatTick() {
    if (!Repeats(m_state)) {
        m_host.timers.StopTimer(ids::session::kTimerRepeat);
        return;
    }
    // A header that never followed its status answer is asked for from the start.
    if (m_state == SessionState::AwaitingHeader) {
        m_state = SessionState::AwaitingStatus;
        m_expected = frame::kStatusAnswerLength;
    }
    Repeat();
}

void LoggerSession::Repeat() {
    ++m_retryCount;
    if (m_host.port.IsOpen()) {
        m_rxCount = 0;
        SetExpected(m_expected);
        // What the earlier sending's answer left on the line would shift this one.
        m_host.port.DiscardInput();
        m_host.port.Write(LastFrame());
    } else {
        Message(kNotOpenText, MessageIcon::Information);
    }
    m_host.timers.StartTimer(ids::session::kTimerRepeat, RepeatInterval());
    // A closed port counts towards the limit too, so a download cannot wait forever.
    if (m_retryCount >= kMaxRepeats)
        Abandon(); // stops the repeat and clears its count
}

// ---- the download ----

void LoggerSession::OnReadData() {
    if (IsDownloading())
        return;
    m_lastMessage.clear();
    if (!m_record || !m_record->Model()) {
        Message(kNotOpenText, MessageIcon::Information);
        Finish({DownloadOutcome::PortNotOpen, nullptr});
        return;
    }
    // Bytes an interrupted download left on the line are discarded by the send.
    SetExpected(frame::kStatusAnswerLength);
    m_lastFrame = StatusRequest();
    m_state = SessionState::AwaitingStatus;
    m_stored = 0;
    if (!SendFrame(LastFrame()))
        EndDownload(DownloadOutcome::PortNotOpen, kNotOpenText, MessageIcon::Information);
}

void LoggerSession::OnFirstBlockTick() {
    m_host.timers.StopTimer(ids::session::kTimerFirstBlock);
    if (m_state != SessionState::FirstBlockPending)
        return;
    m_progressShown = true;
    ReportProgress(DownloadProgress::Step::Started, static_cast<std::uint32_t>(m_expected / 3));
    RequestBlock(m_imageSize < m_blockSize);
}

void LoggerSession::RequestBlock(bool lastBlock) {
    m_lastFrame = BlockRequest(m_blockNumber, lastBlock);
    m_state = SessionState::AwaitingBlock;
    SetExpected(m_expected);
    if (!SendFrame(LastFrame()))
        EndDownload(DownloadOutcome::PortNotOpen, kNotOpenText, MessageIcon::Information);
}

void LoggerSession::OnBlockReceived() {
    // The block stays in the receive buffer, m_expected bytes, until stored.
    m_state = SessionState::StoringBlock;
    m_trailer = 0;
    WaitForQuiet(ids::session::kTimerStoreBlock, ids::session::kStoreBlockDelayMs);
}

void LoggerSession::OnStoreBlockTick() {
    m_host.timers.StopTimer(ids::session::kTimerStoreBlock);
    if (m_state != SessionState::StoringBlock)
        return;
    const std::uint32_t room = m_imageSize > m_stored ? m_imageSize - m_stored : 0;
    const std::uint32_t n = std::min(static_cast<std::uint32_t>(m_expected), room);
    std::memcpy(m_image.data() + m_stored, m_rxBuffer.data(), n);
    m_stored += n;
    ReportProgress(DownloadProgress::Step::Advanced, m_stored);
    if (m_stored >= m_imageSize) {
        Complete();
        return;
    }
    const ModelInfo* model = m_imageRecord ? m_imageRecord->Model() : nullptr;
    m_blockNumber = NextBlockNumber(m_blockNumber, model ? model->blockWrap : 0);
    m_expected = std::min<std::uint32_t>(m_blockSize, m_imageSize - m_stored);
    RequestBlock(m_imageSize - m_stored < m_blockSize);
}

void LoggerSession::Complete() {
    auto done = std::make_shared<DownloadedImage>();
    done->record = *m_imageRecord;
    done->header = m_loggerHeader;
    done->image = std::exchange(m_image, {});
    done->rangeFactor = m_rangeFactor;
    StopDownload();
    Finish({DownloadOutcome::Ok, std::move(done)});
}

void LoggerSession::Abandon() {
    StopDownload();
    if (m_host.reopenInstrument && m_host.reopenInstrument())
        OnInstrumentOpened();
    Finish({DownloadOutcome::Abandoned, nullptr});
}

void LoggerSession::OnDeviceRemoval() {
    m_host.timers.StopTimer(ids::session::kTimerRepeat);
    // An unplugged logger never answers and no repeat would end the wait, so any running
    // download ends, not only one that shows its progress window.
    if (!IsDownloading()) {
        EndProgress();
        return;
    }
    StopDownload();
    Finish({DownloadOutcome::Unplugged, nullptr});
}

void LoggerSession::StopDownload() {
    m_host.timers.StopTimer(ids::session::kTimerRepeat);
    m_host.timers.StopTimer(ids::session::kTimerStoreBlock);
    m_host.timers.StopTimer(ids::session::kTimerFirstBlock);
    m_retryCount = 0;
    m_stored = 0;
    m_state = SessionState::Idle;
    SetExpected(frame::kStatusAnswerLength);
    EndProgress();
    m_image = {};
}

void LoggerSession::EndDownload(DownloadOutcome outcome, const QString& text, MessageIcon icon) {
    // State first: a modal message runs a nested event loop that may deliver more.
    StopDownload();
    Message(text, icon);
    Finish({outcome, nullptr});
}

void LoggerSession::ReportProgress(DownloadProgress::Step step, std::uint32_t done) {
    if (m_host.progress)
        m_host.progress({step, done, m_imageSize});
}

void LoggerSession::EndProgress() {
    if (!m_progressShown)
        return;
    m_progressShown = false;
    if (m_host.progress)
        m_host.progress({DownloadProgress::Step::Stopped, 0, 0});
}

void LoggerSession::Finish(DownloadResult result) {
    m_lastOutcome = result.outcome;
    m_host.documents.DownloadEnded(result);
}

} // namespace qdl

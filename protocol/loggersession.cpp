#include "loggersession.h"

#include "datasetbuilder.h"
#include "headerdecoder.h"
#include "ids.h"
#include "settingsack.h"
#include "timerhost.h"

#include <algorithm>
#include <cstring>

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

} // namespace

LoggerSession::LoggerSession(SessionHost host)
    : m_host(std::move(host)), m_rxBuffer(kRxCapacity), m_expected(frame::kStatusAnswerLength),
      m_awaitHeader(true) {}

// ---- the exchange ----

bool LoggerSession::SendFrame(std::span<const std::uint8_t> bytes) {
    if (!m_host.port.IsOpen())
        return false;
    m_host.port.Write(bytes);
    if (m_retryArmed) {
        m_retryCount = 0;
        m_host.timers.StartTimer(ids::kTimerRepeat, std::max(1, 2 * int{m_blockSize}));
    }
    m_rxCount = 0;
    return true;
}

void LoggerSession::Message(const QString& text, MessageIcon icon) {
    m_lastMessage = text;
    m_host.messages.ShowMessage(text, icon);
}

void LoggerSession::SetState(SessionState state) {
    m_state = state;
    m_downloading = state != SessionState::Idle;
    m_awaitHeader = state == SessionState::Idle || state == SessionState::AwaitingStatus ||
                    state == SessionState::AwaitingHeader;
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
    if (m_downloading) {
        // Reopened under a running download (a discovery for another device): the new
        // reader starts with its default chunk size and any partial answer is gone; the
        // repeat brings it again.
        m_rxCount = 0;
        SetExpected(m_expected);
        return;
    }
    SetExpected(frame::kStatusAnswerLength);
    SetState(SessionState::Idle);
}

void LoggerSession::SendSettings(std::span<const std::uint8_t> bytes) {
    const std::size_t n = std::min(bytes.size(), m_lastFrame.size());
    m_lastFrame.fill(0);
    std::copy_n(bytes.begin(), n, m_lastFrame.begin());
    m_host.port.SetChunkSize(static_cast<int>(frame::kAckLength));
    m_ackPending = true;
    if (!SendFrame(bytes.first(n)))
        Message(kNotOpenText, MessageIcon::Information);
}

void LoggerSession::OnReceive(std::span<const std::uint8_t> chunk) {
    // Between two requests of a download nothing was asked for: such bytes would
    // overwrite the block waiting to be stored, or pass for a block not yet requested.
    if (chunk.empty() || m_state == SessionState::FirstBlockPending ||
        m_state == SessionState::StoringBlock)
        return;
    const std::size_t n = std::min<std::size_t>(chunk.size(), kRxCapacity - m_rxCount);
    std::memcpy(m_rxBuffer.data() + m_rxCount, chunk.data(), n);
    m_rxCount += static_cast<std::uint32_t>(n);
    if (m_rxCount < m_expected) {
        // Ask the reader for exactly the bytes still missing, so the rest of an answer
        // that began inside an earlier read is delivered without waiting out the gap.
        m_host.port.SetChunkSize(
            static_cast<int>(std::min<std::size_t>(m_expected - m_rxCount, kMaxChunk)));
        return;
    }

    if (m_ackPending) {
        m_ackPending = false;
        m_rxCount = 0;
        if (m_rxBuffer[0] == frame::kSettingsTaken) {
            m_host.timers.StopTimer(ids::kTimerRepeat);
            if (m_record)
                if (auto text = SettingsAckMessage(m_record->modelCode, m_lastFrame))
                    Message(*text, MessageIcon::Information);
        }
        return;
    }
    if (!m_downloading)
        return; // kept until the next send empties the buffer
    if (m_awaitHeader) {
        OnStatusOrHeader();
        return;
    }
    m_retryArmed = false;
    m_host.timers.StopTimer(ids::kTimerRepeat);
    m_rxCount = 0;
    OnBlockReceived();
}

void LoggerSession::OnStatusOrHeader() {
    switch (m_rxBuffer[0]) {
    case frame::kLogging:
        m_host.timers.StopTimer(ids::kTimerRepeat);
        m_rxCount = 0;
        EndDownload(DownloadOutcome::Logging, kLoggingText, MessageIcon::Information);
        break;
    case frame::kStatus:
        OnStatusAnswer();
        break;
    case frame::kBlock:
        OnHeaderAnswer();
        break;
    default:
        break; // ignored; the next repeat or send empties the buffer
    }
}

void LoggerSession::OnStatusAnswer() {
    m_host.timers.StopTimer(ids::kTimerRepeat);
    const std::uint8_t headerLength = m_rxBuffer[1];
    const auto blockSize = static_cast<std::uint16_t>(m_rxBuffer[2] | (m_rxBuffer[3] << 8));
    m_rxCount = 0;
    // A zero block size or header length would leave nothing to wait for.
    if (headerLength == 0 || blockSize == 0) {
        EndDownload(DownloadOutcome::BadHeader, kBadStatusText, MessageIcon::Warning);
        return;
    }
    m_blockSize = blockSize;
    SetExpected(headerLength);
    SetState(SessionState::AwaitingHeader);
}

void LoggerSession::OnHeaderAnswer() {
    if (!m_record || m_blockSize == 0) {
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
    m_loggerHeader = d.header;
    m_imageSize = d.imageSize;
    if (m_image.size() != m_imageSize)
        m_image.assign(m_imageSize, 0);
    m_imageRecord = *m_record;
    m_blockNumber = d.firstBlock;
    m_rangeFactor = d.rangeFactor;
    SetExpected(std::min<std::uint32_t>(m_imageSize, m_blockSize));
    m_received = 0;
    m_retryArmed = true;
    SetState(SessionState::FirstBlockPending);
    m_host.timers.StartTimer(ids::kTimerFirstBlock, ids::kFirstBlockDelayMs);
}

bool LoggerSession::OnTimer(int id) {
    switch (id) {
    case ids::kTimerRepeat:
        OnRepeatTick();
        return true;
    case ids::kTimerStoreBlock:
        OnStoreBlockTick();
        return true;
    case ids::kTimerFirstBlock:
        OnFirstBlockTick();
        return true;
    default:
        return false;
    }
}

void LoggerSession::OnRepeatTick() {
    ++m_retryCount;
    const bool open = m_host.port.IsOpen();
    if (open) {
        m_host.port.Write(LastFrame());
        m_rxCount = 0;
    }
    // A closed port counts towards the limit too, so a download cannot wait forever.
    if (m_retryCount >= kMaxRepeats) {
        m_retryCount = 0;
        m_host.timers.StopTimer(ids::kTimerRepeat);
        if (m_downloading)
            Abandon();
    }
    if (!open)
        Message(kNotOpenText, MessageIcon::Information);
}

// ---- the download ----

void LoggerSession::OnReadData() {
    if (m_downloading)
        return;
    m_lastMessage.clear();
    if (!m_record || !m_record->Model()) {
        Message(kNotOpenText, MessageIcon::Information);
        m_lastOutcome = DownloadOutcome::PortNotOpen;
        m_host.documents.DownloadFinished(DownloadOutcome::PortNotOpen);
        return;
    }
    SetExpected(frame::kStatusAnswerLength);
    m_lastFrame = StatusRequest();
    SetState(SessionState::AwaitingStatus);
    m_stored = 0;
    if (!SendFrame(LastFrame()))
        EndDownload(DownloadOutcome::PortNotOpen, kNotOpenText, MessageIcon::Information);
}

void LoggerSession::OnFirstBlockTick() {
    m_host.timers.StopTimer(ids::kTimerFirstBlock);
    if (m_state != SessionState::FirstBlockPending)
        return;
    if (!m_host.progress.Exists())
        m_host.progress.Create();
    m_host.progress.SetRange(0, m_imageSize);
    m_host.progress.SetPosition(static_cast<std::uint32_t>(m_expected / 3));
    RequestBlock(m_imageSize < m_blockSize);
}

void LoggerSession::RequestBlock(bool lastBlock) {
    m_lastFrame = BlockRequest(m_blockNumber, lastBlock);
    m_retryArmed = true;
    SetState(SessionState::AwaitingBlock);
    if (!SendFrame(LastFrame()))
        EndDownload(DownloadOutcome::PortNotOpen, kNotOpenText, MessageIcon::Information);
}

void LoggerSession::OnBlockReceived() {
    m_received += static_cast<std::uint32_t>(m_expected);
    m_lastBlockLen = static_cast<std::uint32_t>(m_expected);
    if (m_received >= m_imageSize) {
        SetExpected(frame::kStatusAnswerLength);
        m_received = 0;
    } else {
        SetExpected(std::min<std::uint32_t>(m_blockSize, m_imageSize - m_received));
    }
    SetState(SessionState::StoringBlock);
    if (!m_appendPending) {
        m_appendPending = true;
        m_host.timers.StartTimer(ids::kTimerStoreBlock, ids::kStoreBlockDelayMs);
    }
}

void LoggerSession::OnStoreBlockTick() {
    m_host.timers.StopTimer(ids::kTimerStoreBlock);
    if (m_state != SessionState::StoringBlock)
        return;
    m_appendPending = false;
    const std::uint32_t room = m_imageSize > m_stored ? m_imageSize - m_stored : 0;
    const std::uint32_t n = std::min(m_lastBlockLen, room);
    std::memcpy(m_image.data() + m_stored, m_rxBuffer.data(), n);
    m_stored += n;
    m_host.progress.SetPosition(m_stored);
    if (m_stored >= m_imageSize) {
        Complete();
        return;
    }
    const ModelInfo* model = m_imageRecord ? m_imageRecord->Model() : nullptr;
    m_blockNumber = NextBlockNumber(m_blockNumber, model ? model->blockWrap : 0);
    RequestBlock(m_imageSize - m_stored < m_blockSize);
}

void LoggerSession::Complete() {
    m_stored = 0;
    SetState(SessionState::Idle);
    if (m_host.progress.Exists())
        m_host.progress.Destroy();
    const QString name = m_imageRecord ? m_imageRecord->InstrumentName() : QString();
    if (!m_pTargetDoc || name != m_lastFilledName) {
        m_newDocPending = true;
        m_host.documents.RequestNewDocument();
    } else {
        FillTarget();
        m_host.documents.DatasetBuilt(*m_pTargetDoc, m_lastSegmentTexts);
    }
    m_lastOutcome = DownloadOutcome::Ok;
    m_host.documents.DownloadFinished(DownloadOutcome::Ok);
}

void LoggerSession::Abandon() {
    StopDownload();
    if (m_host.reopenInstrument && m_host.reopenInstrument())
        OnInstrumentOpened();
    m_lastOutcome = DownloadOutcome::Abandoned;
    m_host.documents.DownloadFinished(DownloadOutcome::Abandoned);
}

void LoggerSession::OnDeviceRemoval() {
    m_retryArmed = false;
    m_host.timers.StopTimer(ids::kTimerRepeat);
    // An unplugged logger never answers and no repeat would end the wait, so any running
    // download ends, not only one that shows its progress window.
    if (!m_downloading && !m_host.progress.Exists())
        return;
    StopDownload();
    m_lastOutcome = DownloadOutcome::Unplugged;
    m_host.documents.DownloadFinished(DownloadOutcome::Unplugged);
}

void LoggerSession::StopDownload() {
    // The image is this download's only once its header was decoded; before that it may
    // still wait for a new document to claim it.
    const bool ownsImage = m_state == SessionState::FirstBlockPending ||
                           m_state == SessionState::AwaitingBlock ||
                           m_state == SessionState::StoringBlock;
    m_host.timers.StopTimer(ids::kTimerStoreBlock);
    m_host.timers.StopTimer(ids::kTimerFirstBlock);
    m_appendPending = false;
    m_stored = 0;
    m_received = 0;
    SetState(SessionState::Idle);
    SetExpected(frame::kStatusAnswerLength);
    if (m_host.progress.Exists())
        m_host.progress.Destroy();
    if (ownsImage)
        ReleaseImage();
}

void LoggerSession::EndDownload(DownloadOutcome outcome, const QString& text, MessageIcon icon) {
    // State first: a modal message runs a nested event loop that may deliver more.
    StopDownload();
    Message(text, icon);
    m_lastOutcome = outcome;
    m_host.documents.DownloadFinished(outcome);
}

void LoggerSession::ReleaseImage() {
    m_image = {};
}

// ---- the documents ----

void LoggerSession::FillTarget() {
    m_lastSegmentTexts =
        BuildDataset(*m_pTargetDoc, *m_imageRecord, m_loggerHeader, m_image, m_rangeFactor);
    ReleaseImage();
    m_lastFilledName = m_imageRecord->InstrumentName();
}

bool LoggerSession::ClaimNewDocument(CDataloggerDoc& doc) {
    if (!m_newDocPending || !m_imageRecord)
        return false;
    m_newDocPending = false;
    m_pTargetDoc = &doc;
    doc.m_fullRange = 1;
    doc.m_scrollRef = 0;
    doc.m_scrollShift = 0;
    doc.m_vScrollRef = {};
    doc.m_vScrollShift = {};
    FillTarget();
    doc.SetDownloadGraphDefaults();
    m_host.documents.DatasetBuilt(doc, m_lastSegmentTexts);
    return true;
}

void LoggerSession::OnDocumentClosed(const CDataloggerDoc& doc) {
    if (m_pTargetDoc == &doc)
        m_pTargetDoc = nullptr;
}

} // namespace qdl

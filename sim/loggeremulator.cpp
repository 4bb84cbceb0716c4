/*
 * Emulates one logger's serial protocol over a byte stream. Receive buffers incoming bytes, skips
 * bytes that cannot start a frame and hands each whole frame to HandleFrame. HandleFrame
 * dispatches status, block and settings commands, logs the frame and asks the fault plan whether
 * and when the answer goes out. A status answer sets up the expected block sequence that
 * AnswerBlock checks. A settings frame that is taken regenerates the memory and clears that
 * sequence, and LineIdle reports a partial frame when the line goes quiet.
 */
#include "loggeremulator.h"

#include "answers.h"
#include "headerdecoder.h"
#include "memorygenerator.h"
#include "receivedsettings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace qdl::sim {
namespace {

constexpr std::uint8_t kStatus = 0xF2;
constexpr std::uint8_t kBlock = 0xF3;
constexpr std::uint8_t kSettings = 0xF0;
// Unprogrammed memory past the recorded image.
constexpr std::uint8_t kErased = 0xFF;

bool IsCommand(std::uint8_t b) {
    return b == kStatus || b == kBlock || b == kSettings;
}

} // namespace

// Throws std::invalid_argument for an unknown model code. The model found here stays fixed for the
// emulator's life.
LoggerEmulator::LoggerEmulator(LoggerConfig config) {
    m_model = FindModel(config.modelCode);
    if (!m_model)
        throw std::invalid_argument("unknown model code " + config.modelCode.toStdString());
    Reconfigure(std::move(config));
}

void LoggerEmulator::Reconfigure(LoggerConfig config) {
    m_config = std::move(config);
    // The stored code is rewritten from the model, so a new configuration cannot switch the model.
    m_config.modelCode = QString::fromLatin1(m_model->code);
    m_blockSize = m_config.blockSize ? m_config.blockSize : DefaultBlockSize(*m_model);
    GeneratedMemory mem = GenerateMemory(*m_model, m_config);
    m_image = std::move(mem.image);
    m_truth = std::move(mem.truth);
    // A new image invalidates the download position, so block requests need a fresh status
    // request.
    m_expectedBlock.reset();
    m_lastBlock.reset();
}

void LoggerEmulator::SetBlockSize(std::uint16_t blockSize) {
    // Unlike Reconfigure, this keeps the image and the block expectations; 0 restores the model's
    // default.
    m_config.blockSize = blockSize;
    m_blockSize = blockSize ? blockSize : DefaultBlockSize(*m_model);
}

std::uint16_t LoggerEmulator::FirstBlock() const {
    switch (m_model->encoding) {
    case SampleEncoding::Segmented:
        return 1;
    case SampleEncoding::B:
        return 0;
    case SampleEncoding::K63:
    case SampleEncoding::Photoprobe:
    case SampleEncoding::QX:
        break;
    }
    // Ring models start at the block holding the memory position. Example: with 8-byte samples and
    // 2048-byte blocks, a position of 1000 samples is 8000 bytes, which is block 3.
    const std::uint64_t position = std::uint64_t{EffectiveMemoryPosition(*m_model, m_config)} *
                                   static_cast<std::uint64_t>(m_model->bytesPerSample);
    return static_cast<std::uint16_t>(position / m_blockSize);
}

std::vector<std::uint8_t> LoggerEmulator::HeaderAnswerBytes() const {
    return HeaderAnswer(*m_model, m_config, static_cast<std::uint32_t>(m_image.size()),
                        static_cast<std::uint16_t>(m_truth.segments.size()));
}

std::uint64_t LoggerEmulator::PhysicalBytes() const {
    // Segmented memory is the fixed 64 KiB. For the others it is capacity times sample size, never
    // less than the image, so every block of the image lies inside it.
    const std::uint64_t capacity =
        m_model->encoding == SampleEncoding::Segmented
            ? kSegmentedMemoryBytes
            : std::uint64_t{CapacityOf(*m_model, m_config)} *
                  static_cast<std::uint64_t>(SampleBytes(*m_model, m_config));
    return std::max<std::uint64_t>(capacity, m_image.size());
}

Reply LoggerEmulator::Receive(std::span<const std::uint8_t> bytes) {
    Reply reply;
    m_log.AddReceived(bytes.size());
    // Bytes are appended to what was left from earlier calls, so a frame split across reads is
    // joined.
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    const auto length = static_cast<std::size_t>(m_model->frameLength);
    std::size_t pos = 0;
    // Processing stops at an unplug; frames after it remain in the buffer.
    while (pos < m_pending.size() && !reply.unplug) {
        // A frame starts with a command code and 0xFF; anything else is skipped.
        std::size_t skip = pos;
        // A command byte that is last in the buffer counts as a possible frame start, since its
        // 0xFF may come in the next read.
        while (skip < m_pending.size() &&
               !(IsCommand(m_pending[skip]) &&
                 (skip + 1 == m_pending.size() || m_pending[skip + 1] == 0xFF)))
            ++skip;
        if (skip > pos) {
            m_log.AddStrayBytes(skip - pos);
            m_log.AddViolation(ViolationKind::StrayBytes,
                               std::to_string(skip - pos) + " byte(s) that start no frame");
            pos = skip;
            continue;
        }
        // An incomplete frame waits for more bytes or for LineIdle.
        if (m_pending.size() - pos < length)
            break;
        HandleFrame(std::span(m_pending).subspan(pos, length), reply);
        pos += length;
    }
    // Only the consumed bytes are removed; a partial frame stays for the next call.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(pos));
    return reply;
}

void LoggerEmulator::LineIdle() {
    // When the line falls silent, leftover bytes can no longer complete a frame. They are reported
    // as a short frame, counted as stray and discarded.
    if (m_pending.empty())
        return;
    m_log.AddViolation(ViolationKind::ShortFrame,
                       "a frame of " + std::to_string(m_pending.size()) + " byte(s), " +
                           std::to_string(m_model->frameLength) + " expected");
    m_log.AddStrayBytes(m_pending.size());
    m_pending.clear();
}

void LoggerEmulator::CheckPadding(std::span<const std::uint8_t> frame, std::size_t from) {
    if (std::any_of(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.end(),
                    [](std::uint8_t b) { return b != 0; }))
        m_log.AddViolation(ViolationKind::NonZeroPadding,
                           "bytes after the command's fields are not 0");
}

void LoggerEmulator::HandleFrame(std::span<const std::uint8_t> frame, Reply& reply) {
    FrameRecord record;
    record.bytes.assign(frame.begin(), frame.end());
    std::vector<std::uint8_t> answer;
    // Any byte that passed IsCommand and is neither status nor block is a settings frame, and
    // settings frames get no padding check here.
    switch (frame[0]) {
    case kStatus:
        record.kind = FrameKind::Status;
        // A status frame uses two bytes and a block frame five (command, 0xFF, two block-number
        // bytes, flag); every later byte must be zero.
        CheckPadding(frame, 2);
        answer = AnswerStatus(record);
        break;
    case kBlock:
        record.kind = FrameKind::Block;
        CheckPadding(frame, 5);
        answer = AnswerBlock(record, frame);
        break;
    default:
        record.kind = FrameKind::Settings;
        answer = AnswerSettings(frame);
        break;
    }
    m_log.AddFrame(std::move(record));
    // The fault counter advances on every frame, including ones whose answer is dropped or empty,
    // so FaultAnswer(k) counts all frames.
    const AnswerFault fault = m_faults.TakeAnswerFault();
    // A drop is consumed on any frame, even one with an empty answer, which then still counts as
    // dropped.
    if (m_faults.TakeDrop()) {
        m_log.MarkDropped();
    } else if (!answer.empty()) {
        m_log.MarkAnswered(answer.size());
        // Later answers queue behind earlier ones on the line; the runner keeps the order.
        for (auto& p : m_faults.Schedule(answer, m_model->lineSpeed, fault))
            reply.pieces.push_back(std::move(p));
    }
    // The frame that triggers the unplug was answered above, so its pieces are still in the reply.
    if (m_faults.CountFrameTowardsUnplug())
        reply.unplug = true;
}

std::vector<std::uint8_t> LoggerEmulator::AnswerStatus(FrameRecord&) {
    if (m_config.recording)
        return RecordingAnswer();
    std::vector<std::uint8_t> answer = HeaderAnswerBytes();
    // The status part announces the header length as one byte and the block size, and it is placed
    // before the header bytes.
    const auto status = StatusAnswer(static_cast<std::uint8_t>(answer.size()), m_blockSize);
    answer.insert(answer.begin(), status.begin(), status.end());
    // Each status request restarts the download at the first block and forgets the last one.
    m_expectedBlock = FirstBlock();
    m_lastBlock.reset();
    return answer;
}

std::vector<std::uint8_t> LoggerEmulator::AnswerBlock(FrameRecord& record,
                                                      std::span<const std::uint8_t> frame) {
    // The block number is big-endian in bytes 2 and 3. The flag counts as set when nonzero, and a
    // flag byte above 1 is also reported as padding.
    const int n = (frame[2] << 8) | frame[3];
    const bool lastFlag = frame[4] != 0;
    record.block = n;
    record.lastBlockFlag = lastFlag;
    if (frame[4] > 1)
        m_log.AddViolation(ViolationKind::NonZeroPadding,
                           "last-block flag byte is " + std::to_string(frame[4]));
    // Recording and empty loggers answer no block, and they leave the expected sequence as it was.
    if (m_config.recording) {
        m_log.AddViolation(ViolationKind::WhileRecording,
                           "block " + std::to_string(n) + " asked while recording");
        return {};
    }
    if (m_image.empty()) {
        m_log.AddViolation(ViolationKind::NoImage,
                           "block " + std::to_string(n) + " asked of an empty logger");
        return {};
    }
    // Order: the block expected next, or the same block again (a repeat).
    const int wrap = m_model->blockWrap;
    if (!m_expectedBlock) {
        m_log.AddViolation(ViolationKind::BlockWithoutHeader,
                           "block " + std::to_string(n) + " before any status request");
    } else if (n != *m_expectedBlock && (!m_lastBlock || n != *m_lastBlock)) {
        m_log.AddViolation(ViolationKind::BlockOutOfOrder, "block " + std::to_string(n) +
                                                               ", expected " +
                                                               std::to_string(*m_expectedBlock));
    }
    // Tracking follows what was asked even after a violation, so one bad request does not flag
    // every later one.
    m_lastBlock = n;
    // With a blockWrap of 256, block 255 is followed by 0.
    m_expectedBlock = wrap ? (n + 1) % wrap : n + 1;

    // Where the block lies in the recorded image: blocks count on from the first block
    // of the download, and the block counter wraps where the model's does.
    const int first = FirstBlock();
    // Example: with wrap 256 and first block 250, a request for 2 gives ((2 - 250) % 256 + 256) %
    // 256 = 8, the ninth block of the image. Without a wrap, a block before the first one comes
    // out negative.
    const int logical = wrap ? ((n - first) % wrap + wrap) % wrap : n - first;
    const std::size_t blockSize = ServedBlockSize();
    if (logical < 0) {
        m_log.AddViolation(ViolationKind::BlockBeyondImage,
                           "block " + std::to_string(n) + " before the image");
        return {};
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(logical) * blockSize;
    const std::uint64_t size = m_image.size();
    if (offset >= size) {
        // Past the recording the memory is erased; a full block of it is still readable
        // (the raw fetch tool reads the whole memory this way).
        if (lastFlag || offset >= PhysicalBytes()) {
            m_log.AddViolation(ViolationKind::BlockBeyondImage,
                               "block " + std::to_string(n) + " lies past the image of " +
                                   std::to_string(size) + " bytes");
            return {};
        }
        return std::vector<std::uint8_t>(blockSize, kErased);
    }
    const std::uint64_t missing = size - offset;
    // The flag must be set exactly when less than a full block remains. Example: a 5000-byte image
    // with 2048-byte blocks needs it only on block 2, which has 904 bytes left.
    if (lastFlag != (missing < blockSize))
        m_log.AddViolation(ViolationKind::LastBlockFlag,
                           "block " + std::to_string(n) + " with flag " + std::to_string(lastFlag) +
                               " and " + std::to_string(missing) + " byte(s) still missing");
    // The last-block flag asks for just the bytes still missing; otherwise a full block.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(missing, blockSize));
    std::vector<std::uint8_t> answer(m_image.begin() + static_cast<std::ptrdiff_t>(offset),
                                     m_image.begin() + static_cast<std::ptrdiff_t>(offset + take));
    // Without the flag, a short tail is padded with erased bytes to a full block.
    if (!lastFlag)
        answer.resize(blockSize, kErased);
    return answer;
}

std::vector<std::uint8_t> LoggerEmulator::AnswerSettings(std::span<const std::uint8_t> frame) {
    // The settings are applied to a copy, so a refused frame leaves the configuration untouched.
    LoggerConfig next = m_config;
    const SettingsOutcome outcome = ApplySettingsFrame(*m_model, frame, next);
    if (!outcome.taken) {
        // A refusal from a segmented model counts as that model taking no settings; from any other
        // model it means the frame's values were bad.
        m_log.AddViolation(m_model->encoding == SampleEncoding::Segmented
                               ? ViolationKind::SettingsRefused
                               : ViolationKind::BadSettings,
                           outcome.problem);
        return {};
    }
    // Regenerates the memory from the new settings, which also resets the block sequence.
    Reconfigure(std::move(next));
    return SettingsAcknowledgement();
}

} // namespace qdl::sim

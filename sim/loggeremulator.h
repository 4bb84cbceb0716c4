// An emulated logger of any model: frames in, timed answers out. It holds a generated
// memory, answers status, header, block and settings frames as the model does, checks
// and logs every frame it receives, and applies faults on request. No I/O, no threads.
#pragma once

#include "faultplan.h"
#include "framelog.h"
#include "loggerconfig.h"
#include "memorytruth.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qdl::sim {

struct Reply {
    std::vector<Piece> pieces; // in order; times relative to the end of the frame
    bool unplug = false;       // the logger vanishes once these pieces are out
};

class LoggerEmulator {
public:
    // A partial frame followed by this much silence is dropped as short.
    static constexpr std::chrono::milliseconds kInterFrameSilence{100};

    // Throws std::invalid_argument for a model code the catalogue does not know.
    explicit LoggerEmulator(LoggerConfig config);

    // Bytes as they arrive from the line; answers for every frame they complete.
    Reply Receive(std::span<const std::uint8_t> bytes);
    // The line fell silent for kInterFrameSilence: a partial frame is dropped and logged.
    void LineIdle();
    bool HasPartialFrame() const { return !m_pending.empty(); }

    const ModelInfo& Model() const { return *m_model; }
    const LoggerConfig& Config() const { return m_config; }
    const std::vector<std::uint8_t>& Image() const { return m_image; }
    const MemoryTruth& Truth() const { return m_truth; }
    // The block size the status answer announces.
    std::uint16_t BlockSize() const { return m_blockSize; }
    // The block size block answers are cut to (differs only by fault).
    std::uint16_t ServedBlockSize() const {
        return m_servedBlockSize ? m_servedBlockSize : m_blockSize;
    }
    // The block a download is expected to start with (the one holding the memory position).
    std::uint16_t FirstBlock() const;
    // The header answer as the logger would send it now.
    std::vector<std::uint8_t> HeaderAnswerBytes() const;

    const FrameLog& Log() const { return m_log; }
    FrameLog& Log() { return m_log; }
    FaultPlan& Faults() { return m_faults; }

    // Announces and serves blocks of this size (0: the model's default).
    void SetBlockSize(std::uint16_t blockSize);
    // Fault: serves blocks of this size whatever the status answer announced (0: off).
    void ServeBlocksOfSize(std::uint16_t blockSize) { m_servedBlockSize = blockSize; }
    // The REC button: starts or stops recording; the memory stays as it is.
    void SetRecording(bool recording) { m_config.recording = recording; }
    // Replaces the whole configuration and regenerates the memory.
    void Reconfigure(LoggerConfig config);

private:
    void HandleFrame(std::span<const std::uint8_t> frame, Reply& reply);
    std::vector<std::uint8_t> AnswerStatus(FrameRecord& record);
    std::vector<std::uint8_t> AnswerBlock(FrameRecord& record, std::span<const std::uint8_t> frame);
    std::vector<std::uint8_t> AnswerSettings(std::span<const std::uint8_t> frame);
    void CheckPadding(std::span<const std::uint8_t> frame, std::size_t from);
    std::uint64_t PhysicalBytes() const;

    const ModelInfo* m_model = nullptr;
    LoggerConfig m_config;
    std::vector<std::uint8_t> m_image;
    MemoryTruth m_truth;
    std::uint16_t m_blockSize = 0;
    std::uint16_t m_servedBlockSize = 0;
    FrameLog m_log;
    FaultPlan m_faults;
    std::vector<std::uint8_t> m_pending; // bytes of a frame not yet complete
    std::optional<int> m_expectedBlock;  // set once a header went out
    std::optional<int> m_lastBlock;
};

} // namespace qdl::sim

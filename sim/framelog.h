// The record of what a program sent to an emulated logger: every frame with its kind and
// answer, counters per kind, and the protocol violations found, so tests can assert what
// the program did on the wire.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qdl::sim {

enum class FrameKind { Status, Block, Settings };

enum class ViolationKind {
    StrayBytes,         // bytes that do not start a frame (skipped up to the next frame start)
    ShortFrame,         // the line fell silent before a whole frame had arrived
    NonZeroPadding,     // bytes after the command's fields are not 0
    BlockOutOfOrder,    // neither the expected next block nor a repeat of the last one
    BlockWithoutHeader, // a block request before any status request
    BlockBeyondImage,   // a block request past the recorded image
    LastBlockFlag,      // the last-block flag does not match the bytes still missing
    WhileRecording,     // a block request to a recording logger
    NoImage,            // a block request to an empty logger
    SettingsRefused,    // a settings frame to a model that takes none
    BadSettings,        // a settings frame with an impossible clock
};

struct Violation {
    ViolationKind kind;
    std::string text;
};

struct FrameRecord {
    FrameKind kind = FrameKind::Status;
    std::vector<std::uint8_t> bytes;
    int block = -1;              // block requests: the block number
    bool lastBlockFlag = false;  // block requests: the flag as sent
    bool repeat = false;         // the same frame as the one before
    std::size_t answerBytes = 0; // 0: not answered
    bool dropped = false;        // an answer withheld on request
};

struct FrameCounters {
    int statusRequests = 0;
    int blockRequests = 0;
    int settingsFrames = 0;
    int repeats = 0;        // frames equal to the one before
    int droppedAnswers = 0; // answers withheld on request
    std::size_t bytesReceived = 0;
    std::size_t bytesAnswered = 0;
    std::size_t strayBytes = 0;
};

class FrameLog {
public:
    // Frames beyond this many keep counting but are not stored.
    static constexpr std::size_t kMaxFrames = 100000;

    void AddFrame(FrameRecord frame);
    void AddViolation(ViolationKind kind, std::string text);
    void AddStrayBytes(std::size_t n) { m_counters.strayBytes += n; }
    void AddReceived(std::size_t n) { m_counters.bytesReceived += n; }
    void MarkAnswered(std::size_t bytes);
    void MarkDropped();

    const FrameCounters& Counters() const { return m_counters; }
    const std::vector<FrameRecord>& Frames() const { return m_frames; }
    const std::vector<Violation>& Violations() const { return m_violations; }
    int ViolationCount(ViolationKind kind) const;
    // The block numbers requested, in order (repeats included).
    std::vector<int> RequestedBlocks() const;
    void Clear() { *this = FrameLog(); }

private:
    FrameCounters m_counters;
    std::vector<FrameRecord> m_frames;
    std::vector<Violation> m_violations;
    std::vector<std::uint8_t> m_previous;
    bool m_lastStored = false;
};

const char* ToString(FrameKind kind);
const char* ToString(ViolationKind kind);

} // namespace qdl::sim

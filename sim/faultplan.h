// Faults and line timing asked of an emulated logger: answers withheld, answers split
// into chunks with gaps, pacing at the line speed, and an unplug after some frames.
// It only plans: the answer comes back as timed pieces that the runner writes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qdl::sim {

// Bytes to put on the line at a time after the frame that caused them was complete.
struct Piece {
    std::chrono::microseconds at{0};
    std::vector<std::uint8_t> bytes;
};

// What happens to one answer on the line.
enum class AnswerFault {
    None,
    ExtraByte, // one stray byte follows the answer
    Garbage,   // a few bytes of noise come before the answer
    Late,      // the answer comes after the time set with SetLateBy
    Slow,      // the answer trickles in, one byte every kSlowByteGap
};

class FaultPlan {
public:
    static constexpr std::chrono::milliseconds kSlowByteGap{5};

    // A serial byte is 10 bits on the line (start, 8 data, stop).
    static constexpr int kBitsPerByte = 10;
    // Paced answers go out in pieces of this many bytes, each when its last byte is due.
    static constexpr std::size_t kPacedPiece = 16;

    // The next k frames get no answer (they are still checked and logged).
    void DropNextAnswers(int k) { m_drop = k > 0 ? k : 0; }
    // Every answer from now on is cut into chunks of these sizes (the last chunk takes
    // the rest); gaps[i] is the silence before chunk i + 1 (missing gaps are 0).
    void SplitAnswers(std::vector<std::size_t> chunkSizes,
                      std::vector<std::chrono::milliseconds> gaps);
    void ClearSplit();
    // Answers take as long as the model's line speed needs (a pseudo-terminal does not pace).
    void SetPacing(bool on) { m_pacing = on; }
    bool Pacing() const { return m_pacing; }
    // The logger disappears after k more frames (the k-th is still answered); 0 cancels.
    void UnplugAfterFrames(int k) { m_unplugAfter = k > 0 ? k : 0; }

    // The answer to the frame k frames from now (0: the next one) suffers the fault.
    void FaultAnswer(int k, AnswerFault fault) {
        m_faultIn = k >= 0 ? k : -1;
        m_answerFault = fault;
    }
    void SetLateBy(std::chrono::milliseconds late) { m_lateBy = late; }
    // Counts one frame towards the answer fault; the fault for this frame's answer.
    AnswerFault TakeAnswerFault();

    // Consumes one withheld answer; true when this frame's answer is to be dropped.
    bool TakeDrop();
    // Counts one frame towards an unplug; true when the logger is to vanish now.
    bool CountFrameTowardsUnplug();
    // The answer as timed pieces, in order.
    std::vector<Piece> Schedule(const std::vector<std::uint8_t>& answer, int lineSpeed,
                                AnswerFault fault = AnswerFault::None) const;

private:
    int m_drop = 0;
    int m_unplugAfter = 0;
    bool m_pacing = false;
    int m_faultIn = -1;
    AnswerFault m_answerFault = AnswerFault::None;
    std::chrono::milliseconds m_lateBy{0};
    std::vector<std::size_t> m_chunks;
    std::vector<std::chrono::milliseconds> m_gaps;
};

} // namespace qdl::sim

/*
 * Keeps counters for withheld answers, a pending unplug and a one-shot answer fault, and the
 * Take/Count calls consume each of them one frame at a time. Schedule turns a clean answer into
 * timed pieces. It applies the fault's byte changes first, then the split into chunks with their
 * summed gaps, then pacing within each chunk, and finally the late offset.
 */
#include "faultplan.h"

#include <algorithm>

namespace qdl::sim {

void FaultPlan::SplitAnswers(std::vector<std::size_t> chunkSizes,
                             std::vector<std::chrono::milliseconds> gaps) {
    m_chunks = std::move(chunkSizes);
    // A zero-size chunk would add an empty cut point, so such chunks are removed; the gaps are
    // kept as given.
    std::erase(m_chunks, std::size_t{0});
    m_gaps = std::move(gaps);
}

void FaultPlan::ClearSplit() {
    m_chunks.clear();
    m_gaps.clear();
}

bool FaultPlan::TakeDrop() {
    if (m_drop == 0)
        return false;
    --m_drop;
    return true;
}

bool FaultPlan::CountFrameTowardsUnplug() {
    // Example: UnplugAfterFrames(2) returns false on the first frame and true on the second. After
    // that the count stays 0 and nothing more fires.
    if (m_unplugAfter == 0)
        return false;
    return --m_unplugAfter == 0;
}

AnswerFault FaultPlan::TakeAnswerFault() {
    // m_faultIn counts down: after FaultAnswer(1, f) the calls yield None, then f, and then None
    // again once the count is -1.
    if (m_faultIn < 0)
        return AnswerFault::None;
    if (m_faultIn-- > 0)
        return AnswerFault::None;
    return m_answerFault;
}

std::vector<Piece> FaultPlan::Schedule(const std::vector<std::uint8_t>& clean, int lineSpeed,
                                       AnswerFault fault) const {
    std::vector<Piece> pieces;
    if (clean.empty())
        return pieces;
    std::vector<std::uint8_t> answer = clean;
    if (fault == AnswerFault::ExtraByte)
        answer.push_back(0x5A);
    else if (fault == AnswerFault::Garbage)
        answer.insert(answer.begin(), {0xF3, 0x00, 0xC4});
    if (fault == AnswerFault::Slow) {
        // Slow ignores split and pacing: byte i is due at i times kSlowByteGap, so a 4-byte answer
        // lands at 0, 5, 10 and 15 ms.
        for (std::size_t i = 0; i < answer.size(); ++i)
            pieces.push_back({kSlowByteGap * static_cast<int>(i), {answer[i]}});
        return pieces;
    }
    // Cut points of the requested split.
    std::vector<std::size_t> ends;
    std::size_t pos = 0;
    // A chunk that would reach or pass the end stops the cuts, and the final end always takes the
    // rest. With sizes {4, 4} and 6 bytes, the ends are 4 and 6.
    for (std::size_t c : m_chunks) {
        if (pos + c >= answer.size())
            break;
        pos += c;
        ends.push_back(pos);
    }
    ends.push_back(answer.size());

    const bool paced = m_pacing && lineSpeed > 0;
    const auto byteTime = [&](std::size_t bytes) {
        // The time for the first bytes of the answer, at lineSpeed bit/s and 10 bits a byte: 16
        // bytes at 9600 take 16·10·1000000/9600 = 16666 µs. It is only called when lineSpeed is
        // positive.
        return std::chrono::microseconds(static_cast<std::int64_t>(bytes) * kBitsPerByte * 1000000 /
                                         lineSpeed);
    };
    std::chrono::microseconds gapSum{0};
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // Gap i - 1 comes before chunk i, and gaps beyond the list add nothing. The sum
        // accumulates, so each chunk comes after all earlier silences.
        if (i > 0 && i - 1 < m_gaps.size())
            gapSum += m_gaps[i - 1];
        const std::size_t end = ends[i];
        // Unpaced, each chunk is one piece at its gap sum. Paced, it is cut into 16-byte pieces,
        // each due when its last byte, counted from the answer's start, would have crossed the
        // line.
        const std::size_t step = paced ? kPacedPiece : end - begin;
        for (std::size_t from = begin; from < end; from += step) {
            const std::size_t to = std::min(end, from + step);
            Piece p;
            p.at = gapSum + (paced ? byteTime(to) : std::chrono::microseconds{0});
            p.bytes.assign(answer.begin() + static_cast<std::ptrdiff_t>(from),
                           answer.begin() + static_cast<std::ptrdiff_t>(to));
            pieces.push_back(std::move(p));
        }
        begin = end;
    }
    if (fault == AnswerFault::Late)
        for (Piece& p : pieces)
            p.at += m_lateBy;
    return pieces;
}

} // namespace qdl::sim

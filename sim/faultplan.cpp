#include "faultplan.h"

#include <algorithm>

namespace qdl::sim {

void FaultPlan::SplitAnswers(std::vector<std::size_t> chunkSizes,
                             std::vector<std::chrono::milliseconds> gaps) {
    m_chunks = std::move(chunkSizes);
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
    if (m_unplugAfter == 0)
        return false;
    return --m_unplugAfter == 0;
}

std::vector<Piece> FaultPlan::Schedule(const std::vector<std::uint8_t>& answer,
                                       int lineSpeed) const {
    std::vector<Piece> pieces;
    if (answer.empty())
        return pieces;
    // Cut points of the requested split.
    std::vector<std::size_t> ends;
    std::size_t pos = 0;
    for (std::size_t c : m_chunks) {
        if (pos + c >= answer.size())
            break;
        pos += c;
        ends.push_back(pos);
    }
    ends.push_back(answer.size());

    const bool paced = m_pacing && lineSpeed > 0;
    const auto byteTime = [&](std::size_t bytes) {
        return std::chrono::microseconds(static_cast<std::int64_t>(bytes) * kBitsPerByte * 1000000 /
                                         lineSpeed);
    };
    std::chrono::microseconds gapSum{0};
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (i > 0 && i - 1 < m_gaps.size())
            gapSum += m_gaps[i - 1];
        const std::size_t end = ends[i];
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
    return pieces;
}

} // namespace qdl::sim

/*
 * Accumulates what arrives at an emulated logger. AddFrame classifies and counts each frame and
 * stores it while fewer than kMaxFrames are kept. A following MarkAnswered or MarkDropped then
 * annotates that same stored frame. The counters keep growing past the limit; only storage stops.
 */
#include "framelog.h"

#include <algorithm>

namespace qdl::sim {

void FrameLog::AddFrame(FrameRecord frame) {
    // Each frame is compared with the previous frame's bytes whether or not that frame was stored,
    // so repeats stay counted after storage stops.
    frame.repeat = frame.bytes == m_previous;
    m_previous = frame.bytes;
    switch (frame.kind) {
    case FrameKind::Status:
        ++m_counters.statusRequests;
        break;
    case FrameKind::Block:
        ++m_counters.blockRequests;
        break;
    case FrameKind::Settings:
        ++m_counters.settingsFrames;
        break;
    }
    if (frame.repeat)
        ++m_counters.repeats;
    // This is remembered so that MarkAnswered and MarkDropped do not annotate an older stored
    // frame once new frames are no longer kept.
    m_lastStored = m_frames.size() < kMaxFrames;
    if (m_lastStored)
        m_frames.push_back(std::move(frame));
}

void FrameLog::AddViolation(ViolationKind kind, std::string text) {
    // Violations share the frame limit and extra ones are not kept, so ViolationCount covers only
    // the stored ones.
    if (m_violations.size() < kMaxFrames)
        m_violations.push_back({kind, std::move(text)});
}

void FrameLog::MarkAnswered(std::size_t bytes) {
    m_counters.bytesAnswered += bytes;
    // It applies to the frame most recently added, so it must follow that frame's AddFrame.
    if (m_lastStored && !m_frames.empty())
        m_frames.back().answerBytes = bytes;
}

void FrameLog::MarkDropped() {
    ++m_counters.droppedAnswers;
    if (m_lastStored && !m_frames.empty())
        m_frames.back().dropped = true;
}

int FrameLog::ViolationCount(ViolationKind kind) const {
    return static_cast<int>(std::count_if(m_violations.begin(), m_violations.end(),
                                          [kind](const Violation& v) { return v.kind == kind; }));
}

std::vector<int> FrameLog::RequestedBlocks() const {
    // Only stored frames are scanned, so block requests after the first kMaxFrames frames do not
    // appear in the list.
    std::vector<int> blocks;
    for (const auto& f : m_frames)
        if (f.kind == FrameKind::Block)
            blocks.push_back(f.block);
    return blocks;
}

const char* ToString(FrameKind kind) {
    switch (kind) {
    case FrameKind::Status:
        return "status request";
    case FrameKind::Block:
        return "block request";
    case FrameKind::Settings:
        return "settings frame";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

const char* ToString(ViolationKind kind) {
    switch (kind) {
    case ViolationKind::StrayBytes:
        return "stray bytes";
    case ViolationKind::ShortFrame:
        return "short frame";
    case ViolationKind::NonZeroPadding:
        return "non-zero padding";
    case ViolationKind::BlockOutOfOrder:
        return "block out of order";
    case ViolationKind::BlockWithoutHeader:
        return "block without header";
    case ViolationKind::BlockBeyondImage:
        return "block beyond image";
    case ViolationKind::LastBlockFlag:
        return "last-block flag";
    case ViolationKind::WhileRecording:
        return "block while recording";
    case ViolationKind::NoImage:
        return "block with no image";
    case ViolationKind::SettingsRefused:
        return "settings refused";
    case ViolationKind::BadSettings:
        return "bad settings";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

} // namespace qdl::sim

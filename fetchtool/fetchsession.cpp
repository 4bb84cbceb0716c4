#include "fetchsession.h"

#include "ids.h"

namespace qdl::fetch {

namespace ids = qdl::ids::fetch;

FetchSession::FetchSession(IFetchHost& host, ITimerHost& timers, Clock now)
    : m_host(host), m_timers(timers), m_now(std::move(now)) {
    if (!m_now)
        m_now = [] { return std::time(nullptr); };
}

void FetchSession::Send(const Frame& frame) {
    m_host.Write(frame);
}

void FetchSession::GetData() {
    if (!m_connected) {
        m_host.ShowMessage(QString::fromLatin1(kNotConnected));
        return;
    }
    m_hexText.clear();
    m_searchedTo = 0;
    m_heardWhileAwaitingHeader = false;
    Send(StatusRequest());
    m_state = FetchState::AwaitingHeader;
    m_noProgress = true;
    m_host.SetProgressRange(0, kBlockCount);
    m_host.SetProgress(0);
    m_timers.StartTimer(ids::kTimerFetch, ids::kFetchPeriodMs);
    m_retryCount = 0;
}

void FetchSession::OnReceive(std::span<const std::uint8_t> bytes) {
    // Bytes past what a fetch can use are dropped, so a logger that keeps sending cannot
    // make the text grow without bound.
    AppendHex(m_hexText, bytes);
    if (m_state == FetchState::AwaitingHeader) {
        m_heardWhileAwaitingHeader = m_heardWhileAwaitingHeader || !bytes.empty();
        TakeHeader();
    } else if (m_state == FetchState::FetchingBlocks)
        TakeBlocks();
}

void FetchSession::TakeHeader() {
    // Candidates are looked at in place and the text before the one kept is dropped once:
    // dropping it per candidate would copy the whole text for every stray 0xF2.
    const std::string_view text = m_hexText;
    std::size_t at = 0;
    bool refused = false; // a candidate at `at` was looked at and is not a header
    for (;;) {
        const auto p = FindAnswerStart(text, m_searchedTo);
        if (!p) {
            if (refused)
                m_hexText.erase(0, at);
            m_searchedTo = m_hexText.size();
            return;
        }
        at = *p;
        if (text.size() - at < kHeaderChars) {
            m_hexText.erase(0, at); // wait for the rest of this candidate
            m_searchedTo = 0;
            return;
        }
        if (IsHeaderRun(text.substr(at)))
            break;
        // An 0xF2 that does not start a header answer (a stray or garbled byte, a late
        // block): read on from the byte after it.
        m_searchedTo = at + 2;
        refused = true;
    }
    m_hexText.erase(0, at);
    m_searchedTo = 0;
    m_header = ParseHeader(m_hexText);
    m_host.ShowHeaderText(HeaderText(m_header));
    m_hexText.clear();
    m_blockCount = 0;
    Send(BlockRequest(0, false));
    m_state = FetchState::FetchingBlocks;
    m_noProgress = false;
}

void FetchSession::TakeBlocks() {
    if (m_hexText.size() < static_cast<std::size_t>(m_blockCount + 1) * kBlockChars)
        return;
    ++m_blockCount;
    m_host.SetProgress(m_blockCount);
    if (m_blockCount < kBlockCount) {
        Send(BlockRequest(static_cast<std::uint16_t>(m_blockCount), false));
        m_noProgress = false;
        m_retryCount = 0;
    } else {
        m_timers.StopTimer(ids::kTimerFetch);
        BuildList(FetchEnd::Complete);
    }
}

void FetchSession::OnTimer(int id) {
    if (id != ids::kTimerFetch)
        return;
    if (!m_noProgress) {
        m_noProgress = true;
        return;
    }
    ++m_retryCount;
    if (m_retryCount >= 3) {
        const bool heard = m_state == FetchState::AwaitingHeader && m_heardWhileAwaitingHeader;
        m_noProgress = false;
        m_timers.StopTimer(ids::kTimerFetch);
        BuildList(heard ? FetchEnd::BadHeader : FetchEnd::Silent);
    } else if (m_state == FetchState::AwaitingHeader) {
        // The header request itself is repeated: a block's bytes taken for the header
        // would give a wrong interval, start time and limits. What arrived so far is no
        // header answer and goes.
        m_hexText.clear();
        m_searchedTo = 0;
        Send(StatusRequest());
    } else {
        Send(BlockRequest(static_cast<std::uint16_t>(m_blockCount), false));
    }
}

void FetchSession::OnPortEnded() {
    m_connected = false;
    const bool underWay = m_state == FetchState::AwaitingHeader ||
                          (m_state == FetchState::FetchingBlocks && m_blockCount < kBlockCount);
    if (!underWay)
        return;
    m_noProgress = false;
    m_timers.StopTimer(ids::kTimerFetch);
    BuildList(FetchEnd::Unplugged);
}

void FetchSession::BuildList(FetchEnd end) {
    // Before a usable header nothing that arrived is a record.
    if (m_state == FetchState::AwaitingHeader)
        m_hexText.clear();
    if (end != FetchEnd::Complete)
        m_state = FetchState::Idle;
    FetchBatch batch = BuildBatch(m_hexText, m_header, m_now());
    m_recordCount = batch.RecordCount();
    m_host.ListBuilt(std::move(batch), end);
}

} // namespace qdl::fetch

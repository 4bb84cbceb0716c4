// The fetch exchange under a fake clock: requests, the header, the blocks, the watchdog.
#include "faketimerhost.h"
#include "fetchbytes.h"
#include "ids.h"

#include <gtest/gtest.h>

using namespace qdl;
using namespace qdl::fetch;
using namespace qdl::testing;

namespace {

constexpr std::time_t kNow = 1700000000;

struct SessionRig {
    FakeFetchHost host;
    FakeTimerHost clock;
    FetchSession session{host, clock, [] { return kNow; }};

    SessionRig() {
        clock.SetHandler([this](int id) { session.OnTimer(id); });
        session.SetConnected(true);
    }
    void Deliver(const Bytes& bytes) { session.OnReceive(bytes); }
    // Hands bytes over in pieces of at most size, as the reader delivers them.
    void DeliverInChunks(const Bytes& bytes, std::size_t size) {
        for (std::size_t at = 0; at < bytes.size(); at += size)
            session.OnReceive(std::span(bytes).subspan(at, std::min(size, bytes.size() - at)));
    }
    Bytes LastFrame() const { return host.frames.empty() ? Bytes{} : host.frames.back(); }
};

Bytes BlockRequestBytes(int n) {
    const Frame f = BlockRequest(static_cast<std::uint16_t>(n), false);
    return Bytes(f.begin(), f.end());
}

} // namespace

TEST(FetchSession, GetDataNeedsAnOpenPort) {
    SessionRig rig;
    rig.session.SetConnected(false);
    rig.session.GetData();
    EXPECT_EQ(rig.host.messages, QStringList{QStringLiteral("Not connect device!")});
    EXPECT_TRUE(rig.host.frames.empty());
    EXPECT_FALSE(rig.clock.IsTimerRunning(ids::fetch::kTimerFetch));
    EXPECT_EQ(rig.session.State(), FetchState::Idle);
}

TEST(FetchSession, GetDataSendsTheHeaderRequestAndStartsTheWatchdog) {
    SessionRig rig;
    rig.session.GetData();
    ASSERT_EQ(rig.host.frames.size(), 1u);
    Bytes expected(20, 0);
    expected[0] = 0xF2;
    expected[1] = 0xFF;
    EXPECT_EQ(rig.host.frames[0], expected);
    EXPECT_EQ(rig.session.State(), FetchState::AwaitingHeader);
    EXPECT_EQ(rig.host.low, 0);
    EXPECT_EQ(rig.host.high, 264);
    EXPECT_EQ(rig.host.position, 0);
    EXPECT_EQ(rig.clock.PeriodOf(ids::fetch::kTimerFetch), 1500);
}

TEST(FetchSession, BlockRequestsCarryTheNumberHighByteFirst) {
    const Frame f = BlockRequest(0x0107, false);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 5), (Bytes{0xF3, 0xFF, 0x01, 0x07, 0x00}));
    EXPECT_TRUE(std::all_of(f.begin() + 4, f.end(), [](std::uint8_t b) { return b == 0; }));
}

// However the answer is cut into deliveries and whatever comes before its 0xF2, the
// header is read from the 29 bytes that start at the first 0xF2 on a byte boundary.
TEST(FetchSession, FindsTheHeaderWhateverComesBeforeIt) {
    const Bytes header = HeaderRun({.interval = 30,
                                    .year = 16,
                                    .month = 3,
                                    .day = 7,
                                    .hour = 14,
                                    .minute = 5,
                                    .second = 9,
                                    .tk1Low = -25,
                                    .tk1High = 100,
                                    .tk2Low = 5,
                                    .tk2High = 500});
    struct Case {
        const char* name;
        Bytes before;
        std::size_t chunk;
    };
    const Case cases[] = {
        {"one delivery", {}, 100},
        {"8 + 21", {}, 8},
        {"byte by byte", {}, 1},
        {"stray bytes first", {0x00, 0x13, 0x37}, 100},
        {"0f 2a holds f2 across two bytes", {0x0F, 0x2A, 0x01}, 100},
        {"0f then 2a in another delivery", {0x0F, 0x2A}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig;
        rig.session.GetData();
        Bytes stream = c.before;
        stream.insert(stream.end(), header.begin(), header.end());
        rig.DeliverInChunks(stream, c.chunk);
        ASSERT_EQ(rig.session.State(), FetchState::FetchingBlocks);
        const FetchHeader h = rig.session.Header();
        EXPECT_EQ(h.interval, 30);
        EXPECT_EQ(h.tk1Low, -25);
        EXPECT_EQ(h.tk2High, 500);
        EXPECT_EQ((std::array{h.year, h.month, h.day, h.hour, h.minute, h.second}),
                  (std::array<std::uint8_t, 6>{16, 3, 7, 14, 5, 9}));
        EXPECT_EQ(rig.LastFrame(), BlockRequestBytes(0));
        EXPECT_TRUE(rig.session.HexText().empty());
    }
}

TEST(FetchSession, HeaderText) {
    SessionRig rig;
    rig.session.GetData();
    rig.Deliver(HeaderRun({.interval = 60,
                           .year = 16,
                           .month = 3,
                           .day = 7,
                           .hour = 14,
                           .minute = 5,
                           .second = 0,
                           .tk1Low = 10,
                           .tk1High = 200,
                           .tk2Low = 0,
                           .tk2High = 255}));
    ASSERT_EQ(rig.host.headerTexts.size(), 1);
    EXPECT_EQ(rig.host.headerTexts[0],
              QStringLiteral("Samprate:60 sec,\t\tDatetime:2016-3-7 14:5:0, \r\n"
                             "low alarm TK1:10.000000,\t\thigh alarm TK1:200.000000, \r\n"
                             "low alarm TK2:0.000000,\thigh alarm TK2:255.000000"));
}

TEST(FetchSession, AllBlocksListAtOnceAndTheWatchdogStops) {
    SessionRig rig;
    rig.session.GetData();
    rig.Deliver(HeaderRun());
    for (int b = 0; b < kBlockCount; ++b) {
        ASSERT_EQ(rig.LastFrame(), BlockRequestBytes(b));
        rig.DeliverInChunks(Block(b), 100);
    }
    EXPECT_EQ(rig.host.frames.size(), 1u + kBlockCount);
    EXPECT_EQ(rig.host.position, 264);
    ASSERT_EQ(rig.host.batches.size(), 1u);
    EXPECT_EQ(rig.host.ends[0], FetchEnd::Complete);
    EXPECT_EQ(rig.host.batches[0].RecordCount(), 67584);
    EXPECT_EQ(rig.session.RecordCount(), 67584);
    // Block() numbers its records in 16 bits: record 67583 holds 67583 - 65536 = 2047.
    EXPECT_EQ(rig.host.batches[0].Cell(67583, kColRh), QStringLiteral("204.7"));
    EXPECT_FALSE(rig.clock.IsTimerRunning(ids::fetch::kTimerFetch));
    EXPECT_EQ(rig.session.State(), FetchState::FetchingBlocks);

    // A logger that keeps sending neither grows the text past what a fetch can use nor
    // builds the list a second time.
    for (int i = 0; i < 3; ++i)
        rig.DeliverInChunks(Block(0), 100);
    EXPECT_LE(rig.session.HexText().size(), kMaxHexChars);
    EXPECT_EQ(rig.host.batches.size(), 1u);
    EXPECT_EQ(rig.host.frames.size(), 1u + kBlockCount);
}

// The watchdog gives up at the third tick that finds no step since the tick before, and
// repeats the request at the ticks before that: the header request while the header is
// awaited, else the block request for the current block.
TEST(FetchSession, WatchdogRepeatsThenGivesUp) {
    struct Case {
        const char* name;
        int blocksBefore;           // -1: not even the header arrived
        std::int64_t giveUpAfterMs; // after the last step
    };
    const Case cases[] = {
        {"no answer at all", -1, 4500},
        {"silent after the header", 0, 6000},
        {"silent after block 2", 3, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig;
        rig.session.GetData();
        if (c.blocksBefore >= 0)
            rig.Deliver(HeaderRun());
        for (int b = 0; b < c.blocksBefore; ++b)
            rig.Deliver(Block(b));
        const std::size_t sent = rig.host.frames.size();
        rig.clock.Advance(c.giveUpAfterMs - 1);
        EXPECT_TRUE(rig.host.batches.empty());
        // Two repeats of the request awaiting its answer.
        ASSERT_EQ(rig.host.frames.size(), sent + 2);
        const Bytes repeated =
            c.blocksBefore < 0 ? rig.host.frames.front() : BlockRequestBytes(c.blocksBefore);
        EXPECT_EQ(rig.host.frames[sent], repeated);
        EXPECT_EQ(rig.host.frames[sent + 1], repeated);
        rig.clock.Advance(1);
        ASSERT_EQ(rig.host.batches.size(), 1u);
        EXPECT_EQ(rig.host.ends[0], FetchEnd::Silent);
        EXPECT_EQ(rig.host.batches[0].RecordCount(), std::max(c.blocksBefore, 0) * 256);
        EXPECT_EQ(rig.session.State(), FetchState::Idle);
        EXPECT_FALSE(rig.clock.IsTimerRunning(ids::fetch::kTimerFetch));
    }
}

TEST(FetchSession, NeverGivesUpWhileBlocksKeepComing) {
    SessionRig rig;
    rig.session.GetData();
    rig.Deliver(HeaderRun());
    for (int b = 0; b < 40; ++b) {
        rig.clock.Advance(2900); // one step every two ticks
        rig.Deliver(Block(b));
    }
    EXPECT_TRUE(rig.host.batches.empty());
    EXPECT_EQ(rig.session.BlockCount(), 40);
}

// The header does not reset the count of quiet ticks: two quiet ticks before the header
// leave one more after it.
TEST(FetchSession, TheHeaderDoesNotResetTheRetryCount) {
    SessionRig rig;
    rig.session.GetData();
    rig.clock.Advance(3000);
    EXPECT_EQ(rig.session.RetryCount(), 2);
    rig.Deliver(HeaderRun());
    rig.clock.Advance(1500); // finds the header's step
    EXPECT_TRUE(rig.host.batches.empty());
    rig.clock.Advance(1500);
    EXPECT_EQ(rig.host.batches.size(), 1u);
}

TEST(FetchSession, GetDataAgainStartsOverFromTheHeader) {
    SessionRig rig;
    rig.session.GetData();
    rig.Deliver(HeaderRun());
    rig.Deliver(Block(0));
    rig.Deliver({0x01, 0x02});
    rig.session.GetData();
    EXPECT_TRUE(rig.session.HexText().empty());
    EXPECT_EQ(rig.session.State(), FetchState::AwaitingHeader);
    EXPECT_EQ(rig.host.position, 0);
    EXPECT_EQ(rig.host.frames.back()[0], 0xF2);
}

// Bytes that never hold an answer start are kept only up to what a fetch can use.
TEST(FetchSession, TextStaysBoundedWhileNoHeaderComes) {
    SessionRig rig;
    rig.session.GetData();
    const Bytes noise(kBlockBytes, 0x0F);
    for (int i = 0; i < kBlockCount + 10; ++i)
        rig.Deliver(noise);
    EXPECT_EQ(rig.session.HexText().size(), kMaxHexChars);
    EXPECT_EQ(rig.session.State(), FetchState::AwaitingHeader);
}

// The interval and the limits are 16-bit fields, the limits signed: a 300 s interval lists
// the records 300 s apart and a low alarm of -10 reads -10, in the header edit and the list.
TEST(FetchSession, SixteenBitFieldsAreReadWhole) {
    struct Case {
        HeaderFields fields;
        const char* text;
        int stepSeconds; // between the first two rows' times
    };
    const Case cases[] = {
        {{.interval = 300, .tk1Low = -10, .tk1High = 85, .tk2Low = -200, .tk2High = 1200},
         "Samprate:300 sec,\t\tDatetime:2015-6-30 8:0:0, \r\n"
         "low alarm TK1:-10.000000,\t\thigh alarm TK1:85.000000, \r\n"
         "low alarm TK2:-200.000000,\thigh alarm TK2:1200.000000",
         300},
        // Two hours: intervals above an hour are the logger's own settings, not noise.
        {{.interval = 7200, .tk1Low = -32768, .tk1High = 32767},
         "Samprate:7200 sec,\t\tDatetime:2015-6-30 8:0:0, \r\n"
         "low alarm TK1:-32768.000000,\t\thigh alarm TK1:32767.000000, \r\n"
         "low alarm TK2:0.000000,\thigh alarm TK2:0.000000",
         7200},
        {{.interval = 43200}, nullptr, 43200},
        {{.interval = 43201}, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.interval);
        SessionRig rig;
        rig.session.GetData();
        rig.Deliver(HeaderRun(c.fields));
        ASSERT_EQ(rig.host.headerTexts.size(), 1);
        if (c.text) {
            EXPECT_EQ(rig.host.headerTexts[0], QString::fromLatin1(c.text));
        }
        rig.Deliver(Block(0));
        rig.clock.Advance(6000); // gives up after block 0
        ASSERT_EQ(rig.host.batches.size(), 1u);
        const FetchBatch& batch = rig.host.batches[0];
        ASSERT_EQ(batch.RecordCount(), 256);
        EXPECT_EQ(batch.Cell(0, kColTime), FormatLocalTime(batch.start));
        EXPECT_EQ(batch.Cell(1, kColTime), FormatLocalTime(batch.start + c.stepSeconds));
    }
}

Bytes StatusRequestBytes() {
    const Frame f = StatusRequest();
    return Bytes(f.begin(), f.end());
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Changed(Bytes b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
}

// What arrives for the header request is used only when it has the header answer's form.
// Anything else is passed over; the header request is repeated at the next quiet tick,
// with what arrived before it dropped, and the fetch goes on with the true header.
TEST(FetchSession, OnlyAnAnswerOfTheHeadersFormIsTaken) {
    const HeaderFields truth{.interval = 300, .tk1Low = -10};
    const Bytes good = HeaderRun(truth);
    struct Case {
        const char* name;
        Bytes first;      // what arrives for the first header request
        bool takenAtOnce; // the header answer in it is found without a repeat
    };
    const Case cases[] = {
        // The answer was lost and a block came instead: its records hold 0xF2 bytes.
        {"a block instead of the answer", Block(0), false},
        {"the answer cut short", Bytes(good.begin(), good.end() - 1), false},
        {"a wrong length byte", Changed(good, 1, 24), false},
        {"the header answer not starting with F3", Changed(good, 4, 0xF4), false},
        {"a stray F2 before the answer", Joined({{0xF2, 0x01}, good}), true},
        {"the answer after a garbled one", Joined({Changed(good, 1, 0x99), good}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig;
        rig.session.GetData();
        rig.DeliverInChunks(c.first, 100);
        if (!c.takenAtOnce) {
            EXPECT_EQ(rig.session.State(), FetchState::AwaitingHeader);
            EXPECT_TRUE(rig.host.headerTexts.isEmpty());
            rig.clock.Advance(1500);
            EXPECT_EQ(rig.LastFrame(), StatusRequestBytes());
            EXPECT_TRUE(rig.session.HexText().empty());
            rig.Deliver(good);
        }
        ASSERT_EQ(rig.session.State(), FetchState::FetchingBlocks);
        EXPECT_EQ(rig.session.Header().interval, 300);
        EXPECT_EQ(rig.session.Header().tk1Low, -10);
        EXPECT_EQ(rig.LastFrame(), BlockRequestBytes(0));
        ASSERT_EQ(rig.host.headerTexts.size(), 1);
        EXPECT_TRUE(rig.host.headerTexts[0].startsWith("Samprate:300 sec,"))
            << rig.host.headerTexts[0].toStdString();
    }
}

// A header request that never gets a usable answer ends the fetch without records; bytes
// that were no header answer are told apart from silence.
TEST(FetchSession, NoUsableHeaderEndsWithoutRecords) {
    struct Case {
        const char* name;
        Bytes eachTime; // arrives after every header request
        FetchEnd end;
    };
    const Case cases[] = {
        {"silence", {}, FetchEnd::Silent},
        {"a block each time", Block(0), FetchEnd::BadHeader},
        {"a garbled answer each time", Changed(HeaderRun(), 4, 0x00), FetchEnd::BadHeader},
        {"the logger is recording", {0xEA, 0x00, 0x00, 0x00}, FetchEnd::BadHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig;
        rig.session.GetData();
        for (int tick = 0; tick < 3; ++tick) {
            rig.Deliver(c.eachTime);
            rig.clock.Advance(1500);
        }
        EXPECT_TRUE(rig.host.headerTexts.isEmpty());
        ASSERT_EQ(rig.host.ends.size(), 1u);
        EXPECT_EQ(rig.host.ends[0], c.end);
        EXPECT_EQ(rig.host.batches[0].RecordCount(), 0);
        EXPECT_EQ(rig.session.RecordCount(), 0);
        EXPECT_EQ(rig.session.State(), FetchState::Idle);
        EXPECT_FALSE(rig.clock.IsTimerRunning(ids::fetch::kTimerFetch));
    }
}

// The port going away ends a fetch under way at once with what arrived, told as an
// unplug; afterwards "Get Data" needs the port opened again.
TEST(FetchSession, AnUnplugEndsTheFetchAsAnUnplug) {
    struct Case {
        const char* name;
        int blocksBefore; // -1: before the header
        bool ends;        // the unplug ends a fetch
    };
    const Case cases[] = {
        {"awaiting the header", -1, true},
        {"after three blocks", 3, true},
        {"after the last block", kBlockCount, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRig rig;
        rig.session.GetData();
        if (c.blocksBefore >= 0)
            rig.Deliver(HeaderRun());
        for (int b = 0; b < c.blocksBefore; ++b)
            rig.Deliver(Block(b));
        const std::size_t builtBefore = rig.host.batches.size();
        rig.session.OnPortEnded();
        ASSERT_EQ(rig.host.batches.size(), builtBefore + (c.ends ? 1u : 0u));
        if (c.ends) {
            EXPECT_EQ(rig.host.ends.back(), FetchEnd::Unplugged);
            EXPECT_EQ(rig.host.batches.back().RecordCount(), std::max(c.blocksBefore, 0) * 256);
            EXPECT_EQ(rig.session.State(), FetchState::Idle);
        }
        EXPECT_FALSE(rig.clock.IsTimerRunning(ids::fetch::kTimerFetch));
        rig.clock.Advance(10000); // no late give-up builds the list again
        EXPECT_EQ(rig.host.batches.size(), builtBefore + (c.ends ? 1u : 0u));
        const std::size_t sent = rig.host.frames.size();
        rig.session.GetData();
        EXPECT_EQ(rig.host.messages, QStringList{QStringLiteral("Not connect device!")});
        EXPECT_EQ(rig.host.frames.size(), sent);
    }
}

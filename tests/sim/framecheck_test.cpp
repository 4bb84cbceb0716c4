// What the emulator checks on every frame, and the faults it applies on request.
#include "simtestsupport.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using namespace std::chrono_literals;
using sim::LoggerConfig;
using sim::LoggerEmulator;
using sim::ViolationKind;

// Emulator for a model with default settings except the sample count.
LoggerEmulator Make(const char* code, std::uint32_t samples = 1000) {
    LoggerConfig config;
    config.modelCode = QString::fromLatin1(code);
    config.sampleCount = samples;
    return LoggerEmulator(config);
}

// Appends b to a copy of a, used here to put noise ahead of a frame.
std::vector<std::uint8_t> Cat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each bad input must leave exactly one violation of its kind, the stated stray-byte count and the
// stated number of status answers, and the next good frame must still be answered.
TEST(FrameCheck, MalformedFramesAreCountedAndSkipped) {
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::uint8_t> bytes;
        bool idleAfter;    // the line falls silent afterwards
        int statusAnswers; // status requests answered
        ViolationKind kind;
        std::size_t strayBytes;
    };
    const ModelInfo& k63 = *FindModel(u"K63");
    const ModelInfo& qx = *FindModel(u"590QX");
    auto status20 = std::vector<std::uint8_t>(20, 0);
    status20[0] = 0xF2;
    status20[1] = 0xFF;
    // Four noise bytes are skipped before the K63 frame; a 20-byte frame to K63 is answered once
    // with 5 bytes left over; 15 bytes to a 590QX wait as a partial frame until the line idles and
    // then count as 15 stray bytes with no answer; non-zero padding is answered with no stray
    // bytes.
    const Case cases[] = {
        {"noise before a frame", "K63", Cat({0x00, 0x55, 0xF2, 0x00}, StatusRequest(k63)), false, 1,
         ViolationKind::StrayBytes, 4},
        {"20 bytes to a 15-byte model", "K63", status20, false, 1, ViolationKind::StrayBytes, 5},
        {"15 bytes to a 20-byte model", "590QX", StatusRequest(k63), true, 0,
         ViolationKind::ShortFrame, 15},
        {"non-zero padding", "590QX", Frame(qx, {0xF2, 0xFF, 0, 0, 0, 0, 0, 7}), false, 1,
         ViolationKind::NonZeroPadding, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggerEmulator emu = Make(c.code);
        const auto answer = Joined(emu.Receive(c.bytes));
        // Only the short-frame case leaves a partial frame; LineIdle discards it.
        if (c.idleAfter) {
            EXPECT_TRUE(emu.HasPartialFrame());
            emu.LineIdle();
            EXPECT_FALSE(emu.HasPartialFrame());
        }
        EXPECT_EQ(emu.Log().Counters().statusRequests, c.statusAnswers);
        EXPECT_EQ(answer.empty(), c.statusAnswers == 0);
        EXPECT_EQ(emu.Log().ViolationCount(c.kind), 1);
        EXPECT_EQ(emu.Log().Violations().size(), 1u);
        EXPECT_EQ(emu.Log().Counters().strayBytes, c.strayBytes);
        // The next good frame is answered as usual.
        EXPECT_FALSE(Joined(emu.Receive(StatusRequest(emu.Model()))).empty());
    }
}

// The first 7 bytes give no answer; the rest completes the frame, which is answered once with no
// violation.
TEST(FrameCheck, FrameSplitAcrossDeliveriesIsOneFrame) {
    LoggerEmulator emu = Make("590B");
    const auto frame = StatusRequest(emu.Model());
    EXPECT_TRUE(emu.Receive(std::span(frame).first(7)).pieces.empty());
    EXPECT_FALSE(emu.Receive(std::span(frame).subspan(7)).pieces.empty());
    EXPECT_EQ(emu.Log().Counters().statusRequests, 1);
    EXPECT_TRUE(emu.Log().Violations().empty());
}

// A block request before any status request is a BlockWithoutHeader; repeating block 0 counts as a
// repeat, not a violation; asking for block 2 after 0 is out of order and, being the short last
// block, also lacks the flag; block 3 lies past the image.
TEST(FrameCheck, BlockOrderAndLastBlockFlagAreChecked) {
    LoggerEmulator emu = Make("K63", 500); // 3000 bytes: blocks 0, 1, 2 (952)
    const ModelInfo& m = emu.Model();
    emu.Receive(BlockRequest(m, 0, false));
    EXPECT_EQ(emu.Log().ViolationCount(ViolationKind::BlockWithoutHeader), 1);
    emu.Receive(StatusRequest(m));
    emu.Receive(BlockRequest(m, 0, false));
    emu.Receive(BlockRequest(m, 0, false)); // a repeat is fine
    EXPECT_EQ(emu.Log().Counters().repeats, 1);
    emu.Receive(BlockRequest(m, 2, false)); // skips block 1, and lacks the flag
    EXPECT_EQ(emu.Log().ViolationCount(ViolationKind::BlockOutOfOrder), 1);
    EXPECT_EQ(emu.Log().ViolationCount(ViolationKind::LastBlockFlag), 1);
    // Without the flag a full block comes, erased past the image.
    EXPECT_EQ(emu.Log().Frames().back().answerBytes, 1024u);
    const auto last = Joined(emu.Receive(BlockRequest(m, 2, true)));
    // 3000 - 2 × 1024 = 952 bytes once the flag is set.
    EXPECT_EQ(last.size(), 952u);
    EXPECT_TRUE(Joined(emu.Receive(BlockRequest(m, 3, true))).empty());
    EXPECT_EQ(emu.Log().ViolationCount(ViolationKind::BlockBeyondImage), 1);
    // The log keeps every block request, including the one before the header and the one past the
    // image.
    EXPECT_EQ(emu.Log().RequestedBlocks(), (std::vector<int>{0, 0, 0, 2, 2, 3}));
}

// DropNextAnswers(2) swallows the next two answers while still counting their requests; the third
// gets the full 29 bytes and the first logged frame is marked dropped.
TEST(Faults, DroppedAnswersComeBackAfterK) {
    LoggerEmulator emu = Make("590QX");
    emu.Faults().DropNextAnswers(2);
    const auto frame = StatusRequest(emu.Model());
    EXPECT_TRUE(emu.Receive(frame).pieces.empty());
    EXPECT_TRUE(emu.Receive(frame).pieces.empty());
    EXPECT_EQ(Joined(emu.Receive(frame)).size(), 29u);
    EXPECT_EQ(emu.Log().Counters().droppedAnswers, 2);
    EXPECT_EQ(emu.Log().Counters().statusRequests, 3);
    EXPECT_TRUE(emu.Log().Frames()[0].dropped);
}

TEST(Faults, SplitAnswersKeepTheirBytesAndGaps) {
    LoggerEmulator emu = Make("590QX");
    // Cuts the answer into 3 bytes, 1 byte and the 25-byte rest; the one 5 ms gap delays the
    // second piece, and the third, having no gap of its own, comes at the same 5000 µs.
    emu.Faults().SplitAnswers({3, 1}, {5ms});
    const auto reply = emu.Receive(StatusRequest(emu.Model()));
    ASSERT_EQ(reply.pieces.size(), 3u);
    EXPECT_EQ(reply.pieces[0].bytes.size(), 3u);
    EXPECT_EQ(reply.pieces[1].bytes.size(), 1u);
    EXPECT_EQ(reply.pieces[2].bytes.size(), 25u);
    EXPECT_EQ(reply.pieces[0].at, 0us);
    EXPECT_EQ(reply.pieces[1].at, 5000us);
    EXPECT_EQ(reply.pieces[2].at, 5000us);
    // Splitting keeps the bytes: the joined answer still has 0xF3 at byte 4.
    EXPECT_EQ(Joined(reply)[4], 0xF3);
}

TEST(Faults, PacingFollowsTheLineSpeed) {
    struct Case {
        const char* code;
        std::size_t answerBytes;
    };
    // W2 answers a status request with 11 bytes and K63 with 24.
    for (const Case& c : {Case{"W2", 11}, Case{"K63", 24}}) {
        LoggerEmulator emu = Make(c.code);
        emu.Faults().SetPacing(true);
        const auto reply = emu.Receive(StatusRequest(emu.Model()));
        ASSERT_FALSE(reply.pieces.empty());
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < reply.pieces.size(); ++i) {
            bytes += reply.pieces[i].bytes.size();
            if (i > 0) {
                // Paced pieces must come at strictly increasing times.
                EXPECT_GT(reply.pieces[i].at, reply.pieces[i - 1].at);
            }
        }
        EXPECT_EQ(bytes, c.answerBytes);
        // Ten bits a byte: the last byte is out when all of them have been sent.
        EXPECT_EQ(reply.pieces.back().at.count(),
                  static_cast<std::int64_t>(c.answerBytes) * 10 * 1000000 / emu.Model().lineSpeed);
    }
}

// UnplugAfterFrames(2) lets the first frame pass and unplugs on the second, which is still
// answered; the second emulator shows that SetBlockSize changes the announced size while
// ServeBlocksOfSize changes only what a block answer carries.
TEST(Faults, UnplugAfterFramesAndOtherBlockSizes) {
    LoggerEmulator emu = Make("590B", 1000); // 4000 bytes
    emu.Faults().UnplugAfterFrames(2);
    EXPECT_FALSE(emu.Receive(StatusRequest(emu.Model())).unplug);
    const auto reply = emu.Receive(BlockRequest(emu.Model(), 0, false));
    EXPECT_TRUE(reply.unplug);
    EXPECT_FALSE(reply.pieces.empty()); // the frame that unplugs is still answered

    LoggerEmulator other = Make("590B", 1000);
    other.SetBlockSize(512);
    const auto status = Joined(other.Receive(StatusRequest(other.Model())));
    // The block size is announced low byte first in status bytes 2 and 3.
    EXPECT_EQ(status[2] | (status[3] << 8), 512);
    other.ServeBlocksOfSize(300); // a logger that does not keep its word
    EXPECT_EQ(Joined(other.Receive(BlockRequest(other.Model(), 0, false))).size(), 300u);
    EXPECT_EQ(other.BlockSize(), 512);
}

} // namespace
} // namespace qdl::testing

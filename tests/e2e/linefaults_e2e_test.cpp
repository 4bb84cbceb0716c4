// Stray, late, slow and noisy bytes on the line, at each place of a download, over the
// real buffered port: a download must give exactly the logger's memory, or end without an
// image; never a shifted or mixed one.
#include "e2erig.h"

#include <gtest/gtest.h>
#include <ostream>

namespace qdl::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kDownloadLimit = 120s;
using sim::AnswerFault;

// Small blocks keep a block's repeat interval (2 ms per byte) short.
constexpr std::uint16_t kBlockSize = 256;

enum class Where { Status, FirstBlock, MiddleBlock, LastBlock };

struct LineCase {
    const char* model;
    AnswerFault fault;
    Where where;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.model << " fault " << static_cast<int>(c.fault) << " at " << static_cast<int>(c.where);
}

sim::LoggerConfig LineConfigFor(const char* model) {
    sim::LoggerConfig c;
    c.modelCode = QString::fromLatin1(model);
    c.serialNumber = QStringLiteral("LINE1");
    c.sampleCount = 700;
    c.seed = 11;
    c.blockSize = kBlockSize;
    return c;
}

// The frame of a download (0: the status request, then the block requests) at a place.
int FrameAt(Where where, int blocks) {
    switch (where) {
    case Where::Status:
        return 0;
    case Where::FirstBlock:
        return 1;
    case Where::MiddleBlock:
        return 1 + blocks / 2;
    case Where::LastBlock:
        return blocks;
    }
    return 0;
}

class LineFaults : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineFaults, DownloadGivesTheMemoryOrNothing) {
    const LineCase& c = GetParam();
    E2eRig rig;
    ASSERT_EQ(rig.Start(LineConfigFor(c.model)), QString());
    // A clean download first: what the memory reads as.
    ASSERT_EQ(rig.Download(kDownloadLimit), DownloadOutcome::Ok)
        << rig.session.LastMessage().toStdString();
    ASSERT_NE(rig.documents.LastImage(), nullptr);
    const std::vector<std::uint8_t> memory = rig.documents.LastImage()->image;
    const int blocks = static_cast<int>((memory.size() + kBlockSize - 1) / kBlockSize);
    ASSERT_GE(blocks, 4) << "the middle block must differ from the first and the last";

    rig.runner->WithEmulator([&](sim::LoggerEmulator& e) {
        // Late by half a repeat interval past the repeat.
        e.Faults().SetLateBy(c.where == Where::Status ? 3072ms : 768ms);
        e.Faults().FaultAnswer(FrameAt(c.where, blocks), c.fault);
    });
    const auto outcome = rig.Download(kDownloadLimit);
    ASSERT_TRUE(outcome.has_value()) << "the download did not end";
    // Each of these faults is survivable with repeats.
    ASSERT_EQ(*outcome, DownloadOutcome::Ok) << rig.session.LastMessage().toStdString();
    ASSERT_NE(rig.documents.LastImage(), nullptr);
    EXPECT_TRUE(rig.documents.LastImage()->image == memory) << "the image differs";

    // Whatever the fault left on the line does not reach the next download.
    ASSERT_EQ(rig.Download(kDownloadLimit), DownloadOutcome::Ok)
        << rig.session.LastMessage().toStdString();
    EXPECT_TRUE(rig.documents.LastImage()->image == memory) << "the next image differs";
}

std::vector<LineCase> AllCases() {
    std::vector<LineCase> cases;
    for (const char* model : {"W4", "590QX"})
        for (AnswerFault fault :
             {AnswerFault::ExtraByte, AnswerFault::Late, AnswerFault::Slow, AnswerFault::Garbage})
            for (Where where :
                 {Where::Status, Where::FirstBlock, Where::MiddleBlock, Where::LastBlock})
                cases.push_back({model, fault, where});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) {
    static const char* const kFaults[] = {"None", "ExtraByte", "Garbage", "Late", "Slow"};
    static const char* const kWhere[] = {"Status", "FirstBlock", "MiddleBlock", "LastBlock"};
    return std::string(info.param.model) + "_" + kFaults[static_cast<int>(info.param.fault)] + "_" +
           kWhere[static_cast<int>(info.param.where)];
}

INSTANTIATE_TEST_SUITE_P(Line, LineFaults, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace
} // namespace qdl::testing

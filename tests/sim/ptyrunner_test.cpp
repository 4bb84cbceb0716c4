// The pseudo-terminal runner: a program opening the port link gets answers, closing and
// reopening works, and an unplug is a hang-up with the link and sysfs entry gone.
#include "ptyclient.h"
#include "ptyrunner.h"
#include "simtestsupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using sim::LoggerConfig;
using sim::LoggerEmulator;
using sim::PtyRunner;

// Each test gets a 2000-sample 590QX emulator behind a pty runner whose link and sysfs tree live
// in a fresh temporary directory; port number 3 gives the ttyUSB3 names checked below.
class PtyRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        LoggerConfig config;
        config.modelCode = QStringLiteral("590QX");
        config.sampleCount = 2000; // 16000 bytes
        auto emulator = std::make_unique<LoggerEmulator>(config);
        // The image is copied before the emulator moves into the runner, so tests can compare
        // against it without going through the runner.
        m_image = emulator->Image();
        sim::PtyRunnerOptions options;
        options.linkPath = LinkPath();
        options.sysfsRoot = m_dir.path() + "/sys";
        options.portNumber = 3;
        m_runner = std::make_unique<PtyRunner>(std::move(emulator), options);
        QString error;
        // A failed start ends setup and prints the runner's error.
        ASSERT_TRUE(m_runner->Start(&error)) << error.toStdString();
    }
    QString LinkPath() const { return m_dir.path() + "/ttyUSB3"; }
    QString ClassLink() const { return m_dir.path() + "/sys/class/tty/ttyUSB3"; }
    const ModelInfo& Model() const { return *FindModel(u"590QX"); }

    QTemporaryDir m_dir;
    std::vector<std::uint8_t> m_image;
    std::unique_ptr<PtyRunner> m_runner;
};

// Checks that the link points at the runner's slave path and the class entry exists, then
// downloads as a program would.
TEST_F(PtyRunnerTest, ProgramOnTheLinkDownloadsTheMemory) {
    EXPECT_TRUE(QFileInfo(LinkPath()).isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(LinkPath()), m_runner->SlavePath());
    EXPECT_TRUE(QFileInfo(ClassLink()).isSymLink());

    PtyClient client(LinkPath());
    ASSERT_TRUE(client.IsOpen());
    ASSERT_TRUE(client.Write(StatusRequest(Model())));
    const auto status = client.Read(29);
    ASSERT_EQ(status.size(), 29u);
    EXPECT_EQ(status[0], 0xF2);
    std::vector<std::uint8_t> image;
    // 16000 bytes take seven full 2048-byte blocks and an eighth of 1664 bytes; only that request
    // has fewer than 2048 missing and sets the flag, giving the eight block requests expected
    // below.
    for (int block = 0; image.size() < m_image.size(); ++block) {
        const std::size_t missing = m_image.size() - image.size();
        ASSERT_TRUE(client.Write(BlockRequest(Model(), block, missing < 2048)));
        const auto bytes = client.Read(std::min<std::size_t>(missing, 2048));
        ASSERT_FALSE(bytes.empty());
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(image, m_image);
    const auto counters = m_runner->Counters();
    EXPECT_EQ(counters.statusRequests, 1);
    EXPECT_EQ(counters.blockRequests, 8);
    EXPECT_TRUE(m_runner->Log().Violations().empty());
}

// A pty slave keeps its exclusive flag while the master lives; a real tty drops it at the
// last close, so an exclusive port must open again after it was closed.
TEST_F(PtyRunnerTest, ReopenAfterCloseIsServed) {
    // Each client closes when it goes out of scope, so rounds 2 and 3 open a port that was already
    // opened exclusively and closed.
    for (int round = 0; round < 3; ++round) {
        PtyClient client(LinkPath(), true);
        ASSERT_TRUE(client.IsOpen()) << round;
        ASSERT_TRUE(client.Write(StatusRequest(Model())));
        EXPECT_EQ(client.Read(29).size(), 29u) << round;
    }
    EXPECT_EQ(m_runner->Counters().statusRequests, 3);
}

TEST_F(PtyRunnerTest, SplitAndPacedAnswersArriveWhole) {
    // Faults are set through WithEmulator because the runner owns the emulator.
    m_runner->WithEmulator([](LoggerEmulator& emu) {
        emu.Faults().SplitAnswers({1, 2}, {std::chrono::milliseconds(3)});
        emu.Faults().SetPacing(true);
    });
    PtyClient client(LinkPath());
    ASSERT_TRUE(client.Write(StatusRequest(Model())));
    ASSERT_TRUE(client.Write(BlockRequest(Model(), 0, false)));
    // Both answers are read as one stream; the bytes after the 29-byte status run must be the
    // first image block.
    const auto bytes = client.Read(29 + 2048);
    ASSERT_EQ(bytes.size(), 29u + 2048u);
    EXPECT_TRUE(std::equal(m_image.begin(), m_image.begin() + 2048, bytes.begin() + 29));
}

TEST_F(PtyRunnerTest, UnplugIsAHangUpAndRemovesLinkAndEntry) {
    PtyClient client(LinkPath());
    ASSERT_TRUE(client.Write(StatusRequest(Model())));
    ASSERT_EQ(client.Read(29).size(), 29u);
    // Unplug hands the emulator back; the client must then see a hang-up, and the link, class
    // entry and device directory must be gone.
    auto emulator = m_runner->Unplug();
    EXPECT_TRUE(client.WaitForHangUp());
    EXPECT_FALSE(m_runner->IsPlugged());
    EXPECT_FALSE(QFileInfo::exists(LinkPath()) || QFileInfo(LinkPath()).isSymLink());
    EXPECT_FALSE(QFileInfo(ClassLink()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/sys/devices/qdl/usb1/1-3"));
    // The logger keeps its memory and its log for the next plug.
    ASSERT_TRUE(emulator);
    EXPECT_EQ(emulator->Image(), m_image);
    EXPECT_EQ(emulator->Log().Counters().statusRequests, 1);
}

TEST_F(PtyRunnerTest, UnplugFaultHangsUpAfterTheAnswer) {
    // The second frame, a block request, unplugs only after its 2048 bytes have been delivered.
    m_runner->WithEmulator([](LoggerEmulator& emu) { emu.Faults().UnplugAfterFrames(2); });
    PtyClient client(LinkPath());
    ASSERT_TRUE(client.Write(StatusRequest(Model())));
    ASSERT_EQ(client.Read(29).size(), 29u);
    ASSERT_TRUE(client.Write(BlockRequest(Model(), 0, false)));
    EXPECT_EQ(client.Read(2048).size(), 2048u);
    EXPECT_TRUE(client.WaitForHangUp());
    EXPECT_FALSE(m_runner->IsPlugged());
    EXPECT_FALSE(QFileInfo(ClassLink()).isSymLink());
}

// A regular file at the link path makes Start fail with an error and is left as it was: not a
// link, still 4 bytes long.
TEST(PtyRunnerLink, NeverReplacesWhatIsNotALink) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ttyUSB0";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    sim::PtyRunnerOptions options;
    options.linkPath = path;
    PtyRunner runner(std::make_unique<LoggerEmulator>(LoggerConfig{}), options);
    QString error;
    EXPECT_FALSE(runner.Start(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFileInfo(path).size(), 4);
}

} // namespace
} // namespace qdl::testing

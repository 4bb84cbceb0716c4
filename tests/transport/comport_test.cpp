#include "comport.h"
#include "ptyfixture.h"
#include "serialexception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <unistd.h>

namespace qdl::testing {
namespace {

class ComPortTest : public PtyFixture {
protected:
    void OpenPort(CComPort& port) {
        port.SetReceiveCallback(m_deliveries.ReceiveCallback());
        port.SetEndedCallback(m_deliveries.EndedCallback());
        ASSERT_TRUE(port.Open(Path(), 115200, Parity::None, 8, 0, 0))
            << port.LastErrorText().toStdString();
    }

    Deliveries m_deliveries;
};

struct ChunkCase {
    int chunkSize;
    std::vector<std::size_t> pieces; // how the logger's 25-byte answer is written
};

void PrintTo(const ChunkCase& c, std::ostream* os) {
    *os << "chunk " << c.chunkSize << ", " << c.pieces.size() << " pieces";
}

class ChunkedAnswerTest : public ComPortTest, public ::testing::WithParamInterface<ChunkCase> {};

// A 25-byte answer arrives in deliveries of at most the chunk size, in order, none lost,
// however the logger's bytes are split on the line.
TEST_P(ChunkedAnswerTest, DeliversWholeAnswerInChunksOfAtMostChunkSize) {
    const ChunkCase& c = GetParam();
    CComPort port;
    OpenPort(port);
    port.SetChunkSize(c.chunkSize);

    const auto answer = Sequence(25, 0xF2);
    std::size_t at = 0;
    for (const std::size_t piece : c.pieces) {
        Send(std::span(answer).subspan(at, piece));
        at += piece;
    }
    ASSERT_EQ(at, answer.size());

    ASSERT_TRUE(m_deliveries.WaitForBytes(answer.size()));
    EXPECT_EQ(m_deliveries.Bytes(), answer);
    for (const auto& chunk : m_deliveries.Chunks()) {
        EXPECT_GE(chunk.size(), 1u);
        EXPECT_LE(chunk.size(), static_cast<std::size_t>(c.chunkSize));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ChunkedAnswerTest,
                         ::testing::Values(ChunkCase{4, {25}}, ChunkCase{4, {8, 17}},
                                           ChunkCase{25, {25}}, ChunkCase{25, {8, 17}},
                                           ChunkCase{25, {1, 1, 23}}, ChunkCase{1, {25}},
                                           ChunkCase{2048, {25}}));

// The reader takes a new chunk size for the next read; the answer that follows is not
// cut into pieces of the old size.
TEST_F(ComPortTest, ChunkSizeChangedBetweenReadsAppliesToNextAnswer) {
    CComPort port;
    OpenPort(port);
    EXPECT_EQ(port.ChunkSize(), 4);

    const auto status = Sequence(4, 0xF2);
    Send(status);
    ASSERT_TRUE(m_deliveries.WaitForBytes(4));

    port.SetChunkSize(10);
    const auto header = Sequence(10, 0xF3);
    Send(header);
    ASSERT_TRUE(m_deliveries.WaitForBytes(14));

    const auto chunks = m_deliveries.Chunks();
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], status);
    EXPECT_GT(chunks[1].size(), 4u);
    for (std::size_t i = 1; i < chunks.size(); ++i) {
        EXPECT_LE(chunks[i].size(), 10u);
    }
    auto expected = status;
    expected.insert(expected.end(), header.begin(), header.end());
    EXPECT_EQ(m_deliveries.Bytes(), expected);
}

// Fewer bytes than the chunk size arrive and nothing follows: the quiet gap completes the
// read with what is there.
TEST_F(ComPortTest, PartialChunkIsDeliveredAfterQuietGap) {
    CComPort port;
    OpenPort(port);
    port.SetChunkSize(25);
    const auto partial = Sequence(10, 0x30);
    Send(partial);
    ASSERT_TRUE(m_deliveries.WaitForBytes(partial.size()));
    EXPECT_EQ(m_deliveries.Chunks(), std::vector<std::vector<std::uint8_t>>{partial});
}

// A caller that lowers the chunk size to the bytes it still misses gets a read under way
// delivered at once, not after the quiet gap (here an hour, so only the new size can end it).
TEST_F(ComPortTest, SmallerChunkSizeCompletesAReadUnderWay) {
    ComPortOptions options;
    options.readInterval = std::chrono::hours(1);
    CComPort port(options);
    OpenPort(port);
    port.SetChunkSize(25);
    const auto partial = Sequence(10, 0x30);
    Send(partial);
    // Once the line holds none of them the reader has them in its read of 25, so only
    // the new size can complete it.
    ASSERT_TRUE(WaitUntilTaken());
    EXPECT_TRUE(m_deliveries.Chunks().empty());
    port.SetChunkSize(10);
    ASSERT_TRUE(m_deliveries.WaitForBytes(partial.size()));
    EXPECT_EQ(m_deliveries.Chunks(), std::vector<std::vector<std::uint8_t>>{partial});
}

TEST_F(ComPortTest, ChunkSizeIsKeptWithinReadBuffer) {
    CComPort port;
    OpenPort(port);
    port.SetChunkSize(0);
    EXPECT_EQ(port.ChunkSize(), 1);
    port.SetChunkSize(100000);
    EXPECT_EQ(port.ChunkSize(), CReadComThread::kMaxChunkSize);
}

// Close wakes a reader blocked in its wait, with or without a partial read in progress,
// and joins it; nothing is delivered afterwards.
TEST_F(ComPortTest, CloseWhileReadWaitsJoinsReader) {
    for (const std::size_t pending : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(pending);
        CComPort port(ComPortOptions{ErrorPolicy::ReturnResult, std::chrono::hours(1), 100, 0});
        OpenPort(port);
        if (pending > 0) {
            Send(Sequence(pending));
        }
        EXPECT_TRUE(port.IsReaderRunning());
        port.Close();
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.IsReaderRunning());
        EXPECT_EQ(port.Write(Sequence(4)), 0u);
        EXPECT_FALSE(m_deliveries.Ended());
    }
}

// Unplugging ends the reader quietly, idle or in the middle of a read, after delivering
// what it had read; the port stays open until Close, and writes give 0 bytes.
TEST_F(ComPortTest, UnplugEndsReaderQuietly) {
    CComPort port(ComPortOptions{ErrorPolicy::ReturnResult, std::chrono::hours(1), 100, 0});
    OpenPort(port);
    const auto partial = Sequence(3, 0x41);
    Send(partial);
    ASSERT_TRUE(WaitUntilTaken());
    Unplug();

    ASSERT_TRUE(m_deliveries.WaitForEnded());
    EXPECT_EQ(m_deliveries.Bytes(), partial);
    EXPECT_FALSE(port.IsReaderRunning());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Write(Sequence(20)), 0u);
    EXPECT_NE(port.LastError(), 0);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(ComPortTest, UnplugOfIdlePortEndsReader) {
    CComPort port(ComPortOptions::Fetchbench());
    OpenPort(port);
    Unplug();
    ASSERT_TRUE(m_deliveries.WaitForEnded());
    EXPECT_TRUE(m_deliveries.Bytes().empty());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Write(Sequence(20)), 0u);
}

struct WriteCase {
    const char* name;
    ComPortOptions options;
    std::size_t given;
    std::size_t sent;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteTest : public ComPortTest, public ::testing::WithParamInterface<WriteCase> {};

// Frames reach the logger as given; the fetch tool's fixed 20-byte frames are padded with
// zeros or cut, never read past the caller's bytes.
TEST_P(WriteTest, SendsFrameBytes) {
    const WriteCase& c = GetParam();
    CComPort port(c.options);
    OpenPort(port);
    const auto frame = Sequence(c.given, 0xF3);
    EXPECT_EQ(port.Write(frame), c.sent);

    auto expected = frame;
    expected.resize(c.sent, 0);
    EXPECT_EQ(Receive(c.sent), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WriteTest,
    ::testing::Values(WriteCase{"AsGiven", ComPortOptions::Datalogger(), 18, 18},
                      WriteCase{"FetchbenchPadded", ComPortOptions::Fetchbench(), 4, 20},
                      WriteCase{"FetchbenchExact", ComPortOptions::Fetchbench(), 20, 20},
                      WriteCase{"FetchbenchCut", ComPortOptions::Fetchbench(), 30, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Each Open starts from the option's chunk size; opening an open port closes it first,
// which also gives up its lock on the device.
TEST_F(ComPortTest, OpenStartsWithOptionChunkSize) {
    std::size_t sent = 0;
    for (const auto& options : {ComPortOptions::Datalogger(), ComPortOptions::Fetchbench()}) {
        CComPort port(options);
        OpenPort(port);
        EXPECT_EQ(port.ChunkSize(), options.initialChunkSize);
        port.SetChunkSize(25);
        OpenPort(port);
        EXPECT_EQ(port.ChunkSize(), options.initialChunkSize);
        Send(Sequence(2));
        sent += 2;
        ASSERT_TRUE(m_deliveries.WaitForBytes(sent));
    }
}

// The port number finds the device through the pattern, as the tests and the demo use it.
TEST_F(ComPortTest, OpensPortNumberThroughPattern) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("ttyUSB3"));
    ASSERT_EQ(::symlink(Path().toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    const QByteArray pattern = dir.filePath(QStringLiteral("ttyUSB%d")).toLocal8Bit();
    ASSERT_EQ(::setenv("DATALOGGER_PORT_PATTERN", pattern.constData(), 1), 0);

    CComPort port;
    port.SetReceiveCallback(m_deliveries.ReceiveCallback());
    const bool opened = port.Open(3, 9600, Parity::None, 8, 0, 0);
    ::unsetenv("DATALOGGER_PORT_PATTERN");
    ASSERT_TRUE(opened) << port.LastErrorText().toStdString();
    EXPECT_EQ(port.PortNumber(), 3);
    EXPECT_EQ(port.DevicePath(), link);
    const termios line = SlaveTermios();
    EXPECT_EQ(cfgetospeed(&line), B9600);

    Send(Sequence(4));
    EXPECT_TRUE(m_deliveries.WaitForBytes(4));
}

// A device that is missing or already taken fails the open with its reason under both
// error policies; the fetch tool's port returns false instead of raising.
TEST_F(ComPortTest, FailedOpenGivesReason) {
    CComPort holder;
    OpenPort(holder);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("ttyUSB0"));

    for (const auto& options : {ComPortOptions::Datalogger(), ComPortOptions::Fetchbench()}) {
        CComPort port(options);
        EXPECT_FALSE(port.Open(missing));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.LastError(), ENOENT);

        EXPECT_FALSE(port.Open(Path()));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_TRUE(port.LastError() == EWOULDBLOCK || port.LastError() == EBUSY)
            << port.LastError();
        EXPECT_FALSE(port.LastErrorText().isEmpty());
    }
}

} // namespace
} // namespace qdl::testing

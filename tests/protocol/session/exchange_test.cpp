// Frames on the wire, the assembly of status and header answers, the endings before any
// block, and the acknowledgements of settings frames.
#include "sessiondriver.h"

#include "ids.h"
#include "settingsack.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// The text must match exactly, including the space after the final full stop, because the Logging
// case below compares it with equality.
const QString kLogging = QStringLiteral(
    "The logger is logging! Push and keep holding the REC-button for at least 2 seconds until "
    "\"REC\" will disappear from the LCD. By this the logging process is stopped. ");
// The same text is expected when a download starts on a closed port and when a settings frame is
// sent on one.
const QString kNotOpen = QStringLiteral("The COM port isn't opened!");

// The status request is 0xF2 0xFF followed by zeros up to the model's frame length. The 590B uses
// 18 bytes, the 590QX 20, and the K63 and W2 15. OnReadData sends it at once, with no timer step.
TEST(Exchange, StatusRequestHasModelFrameLength) {
    struct Case {
        const char* model;
        std::size_t length;
    } cases[] = {{"590B", 18}, {"590QX", 20}, {"K63", 15}, {"W2", 15}};
    for (const Case& c : cases) {
        SessionRig rig(QString::fromLatin1(c.model));
        rig.session.OnReadData();
        Bytes expected(c.length, 0);
        expected[0] = 0xF2;
        expected[1] = 0xFF;
        ASSERT_EQ(rig.port.frames.size(), 1u) << c.model;
        EXPECT_EQ(rig.LastFrame(), expected) << c.model;
    }
}

// The four status bytes are split as 0xF2, 25, 0x00, then 0x04. The header length is 25 and the
// block size comes from bytes 2 and 3, low byte first: 0x00 + 0x04 * 256 = 1024.
TEST(Exchange, StatusAnswerSplitThreePlusOneIsHandledOnce) {
    SessionRig rig(QStringLiteral("590QX"));
    rig.session.OnReadData();
    rig.Deliver({0xF2, 25, 0x00});
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingStatus);
    EXPECT_EQ(rig.port.chunkSize, 1); // the reader is asked for the missing byte only
    rig.Deliver({0x04});
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingHeader);
    // The status answer is handled once, only when the fourth byte completes it.
    EXPECT_EQ(rig.session.BlockSize(), 1024);
    // After the status answer, the reader is asked for exactly the header length that the status
    // answer announced.
    EXPECT_EQ(rig.port.chunkSize, 25);

    // The 25-byte header answer may come in pieces too.
    const Bytes header = HeaderAnswer(*rig.record.Model(), 3000);
    rig.Deliver(Bytes(header.begin(), header.begin() + 8));
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingHeader);
    // Only 25 - 8 = 17 header bytes are still missing, so that is all the reader asks for.
    EXPECT_EQ(rig.port.chunkSize, 17);
    rig.Deliver(Bytes(header.begin() + 8, header.end()));
    EXPECT_EQ(rig.session.State(), SessionState::FirstBlockPending);
    // The image size is read from the completed header, not from the status answer.
    EXPECT_EQ(rig.session.ImageSize(), 3000u);
    // Until the first block request any byte is delivered at once (it would be one too
    // many); the request asks for the block.
    EXPECT_EQ(rig.port.chunkSize, 1);
    // The first block request waits on a short timer; 10 on the fake clock fires it, and the
    // reader then expects a whole 1024-byte block.
    rig.clock.Advance(10);
    EXPECT_EQ(rig.port.chunkSize, 1024);
}

// A first byte other than 0xF2 is neither an answer nor an error: no message is shown and the
// state stays put.
TEST(Exchange, UnknownFirstByteIsIgnoredUntilRepeat) {
    SessionRig rig(QStringLiteral("K63"));
    rig.session.OnReadData();
    const Bytes request = rig.LastFrame();
    rig.Deliver({0x55, 1, 2, 3});
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingStatus);
    EXPECT_TRUE(rig.messages.shown.empty());

    // The repeat asks again, and the answer that follows is taken whole.
    rig.clock.Advance(2048);
    // The repeat interval is 2048 on the fake clock; the second frame is an exact copy of the
    // first request.
    ASSERT_EQ(rig.port.frames.size(), 2u);
    EXPECT_EQ(rig.LastFrame(), request);
    // 20 is the K63 header length, so this complete answer moves the session on to the header.
    rig.Deliver(StatusAnswer(20, 1024));
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingHeader);
    EXPECT_EQ(rig.session.BlockSize(), 1024);
}

TEST(Exchange, LeftoverBytesBeforeTheStatusAnswerAreDiscardedAndAskedAgain) {
    // What an interrupted download left: the tail of a block, arriving before the answer.
    SessionRig rig(QStringLiteral("590QX"));
    rig.session.OnReadData();
    // Reading starts by dropping whatever input the port already holds.
    EXPECT_EQ(rig.port.discards, 1) << "the port's waiting input is dropped first";
    // The pattern image starts with byte 0, which is not 0xF2. After that, even a valid status
    // answer in the same stream is not taken, and the session waits for its repeat.
    rig.DeliverChunked(PatternImage(301));
    rig.Deliver(StatusAnswer(25, 1024));
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingStatus);

    // The repeat sends the request again, and the first answer after it is accepted normally.
    rig.clock.Advance(2048);
    const Bytes header = HeaderAnswer(*rig.record.Model(), 3000);
    rig.Deliver(StatusAnswer(static_cast<std::uint8_t>(header.size()), 1024));
    rig.DeliverChunked(header);
    EXPECT_EQ(rig.session.State(), SessionState::FirstBlockPending);
    EXPECT_EQ(rig.session.ImageSize(), 3000u);
    // Garbage before an answer leaves no message.
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(Exchange, UnansweredStatusRequestIsRepeatedThenTheDownloadEnds) {
    SessionRig rig(QStringLiteral("K63"));
    rig.session.OnReadData();
    const Bytes request = rig.LastFrame();
    // Five repeat intervals with no answer.
    rig.clock.Advance(5 * 2048);
    // That is the initial request plus five repeats, all identical.
    EXPECT_EQ(rig.port.frames, std::vector<Bytes>(6, request)) << "sent six times in all";
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Abandoned});
    EXPECT_EQ(rig.session.State(), SessionState::Idle);
    // Abandoning the download reopens the port once.
    EXPECT_EQ(rig.reopens, 1);
    EXPECT_FALSE(rig.clock.IsTimerRunning(ids::session::kTimerRepeat));
    // Much later there are still no further frames and no second ending, so the repeat timer is
    // really gone.
    rig.clock.Advance(100000);
    EXPECT_EQ(rig.port.frames.size(), 6u);
    EXPECT_EQ(rig.documents.finished.size(), 1u);
}

TEST(Exchange, HeaderThatNeverFollowsIsAskedForFromTheStatusRequest) {
    SessionRig rig(QStringLiteral("590B"));
    rig.session.OnReadData();
    const Bytes request = rig.LastFrame();
    const Bytes header = HeaderAnswer(*rig.record.Model(), 2000);
    rig.Deliver(StatusAnswer(static_cast<std::uint8_t>(header.size()), 1024));
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingHeader);
    // In AwaitingHeader, the repeat resends the status request rather than a header request and
    // falls back to AwaitingStatus.
    rig.clock.Advance(2048);
    EXPECT_EQ(rig.LastFrame(), request);
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingStatus);
    rig.Deliver(StatusAnswer(static_cast<std::uint8_t>(header.size()), 1024));
    rig.DeliverChunked(header);
    EXPECT_EQ(rig.session.State(), SessionState::FirstBlockPending);

    // A logger that answers the status but never the header still ends the download.
    SessionRig mute(QStringLiteral("590B"));
    mute.session.OnReadData();
    // Six rounds of a status answer followed by a quiet repeat interval still end in Abandoned.
    // Answering the status alone does not keep the download going.
    for (int i = 0; i < 6; ++i) {
        mute.Deliver(StatusAnswer(static_cast<std::uint8_t>(header.size()), 1024));
        mute.clock.Advance(2048);
    }
    EXPECT_EQ(mute.documents.finished, std::vector{DownloadOutcome::Abandoned});
}

// One way a download ends before its first block request, with the message, icon and outcome that
// ending must produce.
struct EndingCase {
    const char* name;
    Bytes status;    // the status answer
    bool sendHeader; // a header answer follows
    // The image size written into the header answer; 0 gives the NoData ending.
    std::uint32_t imageSize;
    std::uint8_t headerLength; // 0: the model's full length
    QString message;
    MessageIcon icon;
    DownloadOutcome outcome;
};

class EndingsBeforeBlocks : public ::testing::TestWithParam<EndingCase> {};

// Each case must end with exactly one message and the expected outcome. It must also leave the
// session idle, send nothing but the status request, and show no progress.
TEST_P(EndingsBeforeBlocks, EndWithMessageAndRequestNoBlock) {
    const EndingCase& c = GetParam();
    SessionRig rig(QStringLiteral("K63"));
    rig.session.OnReadData();
    rig.Deliver(c.status);
    if (c.sendHeader) {
        Bytes header = HeaderAnswer(*rig.record.Model(), c.imageSize);
        // Truncation keeps the announced length and the bytes actually delivered in step, so the
        // session sees a complete but too short header.
        if (c.headerLength)
            header.resize(c.headerLength);
        rig.Deliver(header);
    }
    // A long clock step lets any pending timer fire, so a late block request or repeat would show
    // up in the frame count.
    rig.clock.Advance(100000);

    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, c.message);
    EXPECT_EQ(rig.messages.shown[0].second, c.icon);
    EXPECT_EQ(rig.session.LastMessage(), c.message);
    EXPECT_EQ(rig.documents.finished, std::vector{c.outcome});
    EXPECT_EQ(rig.session.LastOutcome(), c.outcome);
    EXPECT_EQ(rig.session.State(), SessionState::Idle);
    EXPECT_EQ(rig.port.frames.size(), 1u) << "only the status request";
    // After an early ending, the reader is left expecting a four-byte status answer.
    EXPECT_EQ(rig.port.chunkSize, 4);
    EXPECT_FALSE(rig.progress.exists);
    EXPECT_FALSE(rig.clock.IsTimerRunning(ids::session::kTimerRepeat));
}

// The cases cover a 0xEA status byte, an empty image, zero block size, zero header length, a short
// header and a block count beyond the K63 counter. In the last case, 8640 / 7 rounds up to 1235.
INSTANTIATE_TEST_SUITE_P(
    Session, EndingsBeforeBlocks,
    ::testing::Values(EndingCase{"Logging",
                                 {0xEA, 0, 0, 0},
                                 false,
                                 0,
                                 0,
                                 kLogging,
                                 MessageIcon::Information,
                                 DownloadOutcome::Logging},
                      EndingCase{"NoData", StatusAnswer(20, 1024), true, 0, 0,
                                 QStringLiteral("There is no data in the logger!"),
                                 MessageIcon::Plain, DownloadOutcome::NoData},
                      EndingCase{"BlockSizeZero", StatusAnswer(20, 0), false, 0, 0,
                                 QStringLiteral("The logger's status answer is not valid!"),
                                 MessageIcon::Warning, DownloadOutcome::BadHeader},
                      EndingCase{"HeaderLengthZero", StatusAnswer(0, 1024), false, 0, 0,
                                 QStringLiteral("The logger's status answer is not valid!"),
                                 MessageIcon::Warning, DownloadOutcome::BadHeader},
                      // The K63 layout needs 20 bytes; 10 announced must not be completed from the
                      // bytes an earlier answer left in the buffer.
                      EndingCase{"HeaderTooShort", StatusAnswer(10, 1024), true, 3000, 10,
                                 QStringLiteral("The logger's header answer is not valid!"),
                                 MessageIcon::Warning, DownloadOutcome::BadHeader},
                      // 8640 bytes in blocks of 7 need 1235 block numbers; the K63 has 1024.
                      EndingCase{"BlockCounterWraps", StatusAnswer(20, 7), true, 8640, 0,
                                 QStringLiteral("The logger's status answer is not valid!"),
                                 MessageIcon::Warning, DownloadOutcome::BadHeader}),
    [](const auto& info) { return std::string(info.param.name); });

// A W4 header whose unit byte names no unit: the answer is unusable, no block is asked for.
TEST(Exchange, HeaderWithAUnitByteThatNamesNoUnitEndsTheDownload) {
    // The W4 answers use a 256-byte block size here.
    SessionRig rig(QStringLiteral("W4"));
    rig.session.OnReadData();
    Bytes header = HeaderAnswer(*rig.record.Model(), 1000);
    rig.Deliver(StatusAnswer(static_cast<std::uint8_t>(header.size()), 256));
    // The unit byte is changed after the status answer was sized from the header, so the lengths
    // still agree and only the content is wrong.
    header[6] = 0xFF;
    rig.Deliver(header);
    rig.clock.Advance(100000);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first,
              QStringLiteral("The logger's header answer is not valid!"));
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::BadHeader});
    // The bad header is caught before any block request goes out.
    EXPECT_EQ(rig.port.frames.size(), 1u) << "only the status request";
}

TEST(Exchange, PortNotOpenEndsTheDownloadAtOnce) {
    SessionRig rig(QStringLiteral("K63"));
    // The port is closed before the download starts, so no frame can be written at all.
    rig.port.open = false;
    rig.session.OnReadData();
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, kNotOpen);
    EXPECT_EQ(rig.messages.shown[0].second, MessageIcon::Information);
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::PortNotOpen});
    EXPECT_FALSE(rig.session.IsDownloading());
    EXPECT_TRUE(rig.port.frames.empty());
}

// The port closes after the first block request, and reopening it fails.
TEST(Exchange, PortClosedUnderRepeatsStillEndsTheDownload) {
    SessionRig rig(QStringLiteral("K63"));
    StartDownload(rig, 3000, 1024);
    rig.port.open = false;
    rig.reopenSucceeds = false;
    rig.clock.Advance(5 * 2048);
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Abandoned});
    // Five repeat intervals produce five messages, and the download still ends as Abandoned.
    EXPECT_EQ(rig.messages.shown.size(), 5u);
    // As in the unanswered case, only one reopen is tried.
    EXPECT_EQ(rig.reopens, 1);
    rig.clock.Advance(100000);
    // Once the download has ended, no repeat keeps reporting the closed port.
    EXPECT_EQ(rig.messages.shown.size(), 5u);
}

// The byte index and value written into a settings frame, and the message the acknowledgement
// should carry; nullptr means no message.
struct AckCase {
    const char* model;
    std::size_t byte;
    std::uint8_t value;
    const char16_t* message; // nullptr: no message
};

// These texts are shared by the 590QX, V7260 and 590B cases.
constexpr const char16_t* kRunning = u"DATA LOGGER is running.";
constexpr const char16_t* kPressAny =
    u"To start the recording session press any button on the DATA LOGGER.";

class SettingsAck : public ::testing::TestWithParam<AckCase> {};

TEST_P(SettingsAck, MessageFollowsStartBitOfFrameSent) {
    const AckCase& c = GetParam();
    SessionRig rig(QString::fromLatin1(c.model));
    // The frame length comes from the model table, so each model's settings frame has its own
    // size.
    const auto length = static_cast<std::size_t>(rig.record.Model()->frameLength);
    Bytes frame(length, 0);
    frame[0] = 0xF0;
    frame[1] = 0xFF;
    frame[c.byte] = c.value;
    rig.session.SendSettings(frame);
    EXPECT_EQ(rig.LastFrame(), frame);
    // After a settings frame, the reader waits for a four-byte acknowledgement.
    EXPECT_EQ(rig.port.chunkSize, 4);

    // The acknowledgement 0x1E 0 0 0 arrives as three bytes plus one.
    rig.Deliver({0x1E, 0, 0});
    EXPECT_TRUE(rig.messages.shown.empty()) << "waits for all four bytes";
    rig.Deliver({0});
    // Each settings frame yields exactly one acknowledgement record, whether taken or refused.
    ASSERT_EQ(rig.acks.size(), 1u);
    EXPECT_TRUE(rig.acks[0].taken);
    EXPECT_EQ(rig.acks[0].message, c.message ? QString::fromUtf16(c.message) : QString());
    if (c.message) {
        ASSERT_EQ(rig.messages.shown.size(), 1u);
        EXPECT_EQ(rig.messages.shown[0].first, QString::fromUtf16(c.message));
        EXPECT_EQ(rig.messages.shown[0].second, MessageIcon::Information);
    } else {
        EXPECT_TRUE(rig.messages.shown.empty());
    }

    // An answer that is not 0x1E says nothing; the acknowledgement tells it was refused.
    rig.session.SendSettings(frame);
    // A refused answer is recorded but shows no message, so the count stays at what the accepted
    // case left.
    rig.Deliver({0x00, 0, 0, 0});
    EXPECT_EQ(rig.messages.shown.size(), c.message ? 1u : 0u);
    ASSERT_EQ(rig.acks.size(), 2u);
    EXPECT_FALSE(rig.acks[1].taken);
    EXPECT_TRUE(rig.acks[1].message.isEmpty());
}

// Each model's start bit sits at its own place: K63 byte 14 bit 0x80, PHOTOPROBE byte 10 bit 0x04,
// and the others byte 2 bit 0x08. Values such as 0x7F, 0xFB and 0xF7 clear only that bit, showing
// that the bit alone picks the message. The K63 texts are German. W2 and W4 give no message at
// all.
INSTANTIATE_TEST_SUITE_P(
    Session, SettingsAck,
    ::testing::Values(
        AckCase{"K63", 14, 0x80, u"DATA LOGGER l\u00e4uft."},
        AckCase{"K63", 14, 0x7F,
                u"Dr\u00fccken Sie die HOLD-Taste und halten Sie diese f\u00fcr ca. 2 Sekunden "
                u"gedr\u00fcckt, bis \"REC\" im Display angezeigt wird. Dadurch starten Sie den "
                u"Logging-Prozess."},
        AckCase{"PHOTOPROBE", 10, 0x04, kRunning},
        AckCase{"PHOTOPROBE", 10, 0xFB,
                u"To start the recording session press REC button on the DATA LOGGER."},
        AckCase{"590QX", 2, 0x08, kRunning}, AckCase{"590QX", 2, 0xF7, kPressAny},
        AckCase{"V7260", 2, 0x08, kRunning}, AckCase{"V7260", 2, 0x00, kPressAny},
        AckCase{"590B", 2, 0x08, kRunning}, AckCase{"590B", 2, 0x00, kPressAny},
        AckCase{"W2", 2, 0xFF, nullptr}, AckCase{"W4", 2, 0x00, nullptr}),
    [](const auto& info) {
        // Names join the model and value, for example "MK63_128" for 0x80; each pair in the list
        // is distinct.
        return "M" + std::string(info.param.model) + "_" + std::to_string(info.param.value);
    });

// A settings frame sent mid-download must neither be written nor disturb the block exchange.
TEST(Exchange, SettingsFrameIsRefusedWhileADownloadRuns) {
    SessionRig rig(QStringLiteral("590QX"));
    const Bytes image = PatternImage(3000);
    StartDownload(rig, 3000, 1024);
    ASSERT_EQ(rig.session.State(), SessionState::AwaitingBlock);
    const Bytes request = rig.LastFrame();
    const std::size_t sent = rig.port.frames.size();

    // 20 bytes is the 590QX frame length.
    Bytes settings(20, 0);
    settings[0] = 0xF0;
    settings[1] = 0xFF;
    // The refusal is silent and reported only through the return value.
    EXPECT_FALSE(rig.session.SendSettings(settings));
    EXPECT_EQ(rig.port.frames.size(), sent) << "nothing sent";
    EXPECT_TRUE(rig.messages.shown.empty());

    // The block request is still the one repeated, and its answer is still a block.
    rig.clock.Advance(2048);
    // The next repeat is still the pending block request, not the settings frame.
    EXPECT_EQ(rig.LastFrame(), request);
    // The blocks are still read as image data, and the result is byte-for-byte the served image.
    ServeBlocks(rig, image);
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Ok});
    EXPECT_EQ(ResultImage(rig), image);

    // Once the download is over, settings go out again.
    EXPECT_TRUE(rig.session.SendSettings(settings));
    EXPECT_EQ(rig.LastFrame(), settings);
    // Once the download is over, the session waits for the settings acknowledgement.
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingAck);
}

TEST(Exchange, UnacknowledgedSettingsFrameIsNotRepeated) {
    SessionRig rig(QStringLiteral("590B"));
    // Even after a download was abandoned with the repeat timer running.
    rig.session.OnReadData();
    // Five repeat intervals abandon the download first, so any leftover timer would have a chance
    // to repeat the settings frame.
    rig.clock.Advance(5 * 2048);
    ASSERT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Abandoned});
    const std::size_t sent = rig.port.frames.size();
    // 18 bytes is the 590B frame length.
    EXPECT_TRUE(rig.session.SendSettings(Bytes(18, 0)));
    rig.clock.Advance(60000);
    // Only the settings frame itself was added, even after 60000 on the clock.
    EXPECT_EQ(rig.port.frames.size(), sent + 1);
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_TRUE(rig.acks.empty());
    // With no answer, the session stays in AwaitingAck indefinitely, without a timeout or an
    // acknowledgement record.
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingAck);
}

TEST(Exchange, SettingsOnClosedPortSaysSo) {
    SessionRig rig(QStringLiteral("590B"));
    rig.port.open = false;
    // On a closed port, the settings frame is refused with the same message as a download and the
    // state stays Idle.
    EXPECT_FALSE(rig.session.SendSettings(Bytes(18, 0)));
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, kNotOpen);
    EXPECT_EQ(rig.session.State(), SessionState::Idle);
}

} // namespace
} // namespace qdl::testing

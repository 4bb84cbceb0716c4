/*
 * Checks LayoutSummaryPage, which turns one segment into a title and numbered lines of label and
 * text. It lays out five segment figures, an empty line, then per channel a heading and its
 * figures, with alarm lines only where alarms are on. Positions come from the SummaryMetrics it
 * returns, built from the screen size and a scale. The printed page is therefore the screen page
 * multiplied by printable ÷ screen height.
 */
#include "statistictexts.h"
#include "summarypage.h"
#include "tablesfixture.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::MakeDoc;

// The 1536 × 864 area used below is four fifths of this screen.
const QSize kScreen(1920, 1080);

// W4 with both alarms on channels 0 and 1 and none on 2 and 3.
CDataloggerDoc W4WithAlarms() {
    // Two segments: 20 samples 10 s apart, then 30 samples 60 s apart.
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_00003"), 4, {{20, 10}, {30, 60}});
    doc.m_alarmEnabled[0] = {1, 1};
    doc.m_alarmEnabled[1] = {1, 1};
    doc.m_alarmEnabled[2] = {0, 0};
    doc.m_alarmEnabled[3] = {0, 0};
    return doc;
}

TEST(SummaryPage, FiveFiguresAnEmptyLineAndTwentyChannelLines) {
    CDataloggerDoc doc = W4WithAlarms();
    // Segment 1 is laid out. titleX is the half width 768 less 16 title characters × 8.
    const SummaryPage page = LayoutSummaryPage(doc, 1, QRect(0, 0, 1536, 864), 1.0, kScreen);
    EXPECT_EQ(page.title, "W4_00003 SUMMARY");
    EXPECT_EQ(page.titleX, 768 - 16 * 8);
    ASSERT_EQ(page.lines.size(), 25u);

    const char* figureLabels[] = {
        "Sampling rate:", "Samples:", "Start Time:", "End Time:", "Log Time:"};
    // Log Time is samples × interval: 30 × 60 s = 30 minutes.
    const QString figures[] = {" 60 second", " 30", StartTimeText(doc, 1), EndTimeText(doc, 1),
                               " 0Day 0Hour 30Minute"};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(page.lines[n].line, n + 1);
        EXPECT_EQ(page.lines[n].label, figureLabels[n]);
        EXPECT_EQ(page.lines[n].text, figures[n]);
    }
    // Line 6 stays empty; the channels follow from line 7 on.
    const char* channelLabels[] = {
        "Channel 1:",  "Maximum:",   "Minimum:",   "Average:", "High Alarm:",
        "Low Alarm:",  "Channel 2:", "Maximum:",   "Minimum:", "Average:",
        "High Alarm:", "Low Alarm:", "Channel 3:", "Maximum:", "Minimum:",
        "Average:",    "Channel 4:", "Maximum:",   "Minimum:", "Average:"};
    for (int i = 0; i < 20; ++i) {
        const SummaryLine& l = page.lines[5 + i];
        EXPECT_EQ(l.line, 7 + i) << i;
        EXPECT_EQ(l.label, channelLabels[i]) << i;
        // Only the channel heading lines are underlined.
        EXPECT_EQ(l.underline.has_value(), l.label.startsWith(u"Channel")) << i;
    }
    // The page shows what MakeChannelTexts gives for segment 1, channel 1 (T2).
    const ChannelTexts t = MakeChannelTexts(doc, 1, 1, TextVariant::Summary);
    EXPECT_EQ(page.lines[11].text, "T2");
    EXPECT_EQ(page.lines[12].text, t.maximum);
    EXPECT_EQ(page.lines[15].text, t.highAlarm);
    EXPECT_EQ(page.lines[16].text, t.lowAlarm);

    // The underline of "Channel 2:" T2: from x0 to x1 + 2 x 11, 20 below the line's top.
    const int y = 13 * 31 + 20;
    // LineY(13) = 13 × 31 at scale 1 with no offset, and the underline lies 20 below it. It ends
    // at valueX 196 plus the two characters of "T2" × 11.
    EXPECT_EQ(*page.lines[11].underline, QLine(10, y, 196 + 22, y));
}

TEST(SummaryPage, PrintedAtTwiceTheScreenHeightEverythingDoubles) {
    const CDataloggerDoc doc = W4WithAlarms();
    const SummaryPage screen = LayoutSummaryPage(doc, 0, QRect(0, 0, 1536, 864), 1.0, kScreen);
    // 3072 × 2160 at scale 2 is the 1536 × 864 area doubled.
    const SummaryPage paper = LayoutSummaryPage(doc, 0, QRect(0, 0, 3072, 2160), 2.0, kScreen);
    EXPECT_EQ(paper.metrics.fontHeight, 2 * screen.metrics.fontHeight);
    EXPECT_EQ(paper.titleX, 2 * screen.titleX);
    ASSERT_EQ(paper.lines.size(), screen.lines.size());
    for (std::size_t i = 0; i < paper.lines.size(); ++i) {
        EXPECT_EQ(paper.metrics.LineY(paper.lines[i].line),
                  2 * screen.metrics.LineY(screen.lines[i].line));
        if (screen.lines[i].underline) {
            EXPECT_EQ(paper.lines[i].underline->p2(), 2 * screen.lines[i].underline->p2());
        }
    }
}

TEST(SummaryPage, ChannelWithoutValidReadingsShowsDashesWithoutUnitAndTime) {
    // A W2 segment whose channel 1 read -1000 or less throughout has no extremes.
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W2_00002"), 2, {{4, 10}});
    // With no extremes, Maximum and Minimum (lines[6] and [7], after five figures and the channel
    // heading) show only dashes.
    doc.m_segments[0].channels[0].extremes.reset();
    const SummaryPage page = LayoutSummaryPage(doc, 0, QRect(0, 0, 1536, 864), 1.0, kScreen);
    ASSERT_GE(page.lines.size(), 9u);
    EXPECT_EQ(page.lines[6].label, "Maximum:");
    EXPECT_EQ(page.lines[6].text, "----");
    EXPECT_EQ(page.lines[7].text, "----");
}

TEST(SummaryPage, TitleStaysOnTheAreaOfANarrowWindow) {
    // "W4_00003 SUMMARY" is 16 characters, 128 units left of the centre; the labels
    // start 10 units in.
    const CDataloggerDoc doc = W4WithAlarms();
    // titleX is the half width less 128, never below 10. So 400 gives 72, while 256 would give 0
    // and 100 a negative, both held at 10.
    const struct {
        int width;
        int titleX;
    } cases[] = {{1536, 640}, {400, 72}, {300, 22}, {256, 10}, {100, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(LayoutSummaryPage(doc, 0, QRect(0, 0, c.width, 600), 1.0, kScreen).titleX,
                  c.titleX)
            << c.width;
}

TEST(SummaryPage, EmptyDocumentHasOnlyTheTitle) {
    // The title is the document name, empty here, followed by " SUMMARY".
    const SummaryPage page =
        LayoutSummaryPage(CDataloggerDoc(), 0, QRect(0, 0, 1536, 864), 1.0, kScreen);
    EXPECT_EQ(page.title, " SUMMARY");
    EXPECT_TRUE(page.lines.empty());
    // A current segment beyond the last one draws no figures either.
    const CDataloggerDoc doc = W4WithAlarms();
    // This document has segments 0 and 1 only.
    EXPECT_TRUE(LayoutSummaryPage(doc, 2, QRect(0, 0, 100, 100), 1.0, kScreen).lines.empty());
}

} // namespace
} // namespace qdl

// The main frame's plain rules: command enabling, the segment list and the data window's
// layout.
#include "commandrules.h"
#include "dataloggerdoc.h"
#include "graphstate.h"
#include "sampledoc.h"
#include "segmentlist.h"
#include "tablayout.h"

#include <QtTest>

namespace qdl::testing {

class RulesTest : public QObject {
    Q_OBJECT
private slots:
    void enabling_data();
    void enabling();
    void contextMenuByItemText_data();
    void contextMenuByItemText();
    void segmentTwoOfTenTwentyThirty();
    void segmentIndexOutOfRangeChangesNothing();
    void segmentTextsFollowTheDateFormat();
    void viewStopsTwentyPixelsShort();
};

void RulesTest::enabling_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<bool>("selectedIsActive");
    QTest::addColumn<QString>("model");
    // Expected: 774, 203, 792, 773, 201.
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("no instrument")
        << false << false << false << QString() << QList<bool>{false, false, true, false, false};
    QTest::newRow("K63 open, its item selected")
        << true << false << true << "K63" << QList<bool>{true, true, false, true, true};
    QTest::newRow("K63 open, another item selected")
        << true << false << false << "K63" << QList<bool>{true, false, true, true, false};
    // A running download turns all five off, even with a K63 open and selected.
    QTest::newRow("download running")
        << true << true << true << "K63" << QList<bool>{false, false, false, false, false};
    // W2 and W4 allow reading but not settings. K63 and 590B allow both.
    QTest::newRow("W2 open") << true << false << true << "W2"
                             << QList<bool>{true, true, false, false, false};
    QTest::newRow("W4 open") << true << false << true << "W4"
                             << QList<bool>{true, true, false, false, false};
    QTest::newRow("590B open") << true << false << true << "590B"
                               << QList<bool>{true, true, false, true, true};
}

void RulesTest::enabling() {
    QFETCH(bool, open);
    QFETCH(bool, downloading);
    QFETCH(bool, selectedIsActive);
    QFETCH(QString, model);
    QFETCH(QList<bool>, expected);
    CommandFacts facts;
    facts.instrumentOpen = open;
    facts.downloading = downloading;
    facts.selectedIsActive = selectedIsActive;
    facts.openModel = model;
    const CommandStates s = EnabledCommands(facts);
    QCOMPARE((QList<bool>{s.readData, s.readDataContext, s.openInstrument, s.settings,
                          s.settingsContext}),
             expected);
    // save stays off with every other fact set and turns on only once activeDocument is true.
    QVERIFY(!s.save);
    facts.activeDocument = true;
    QVERIFY(EnabledCommands(facts).save);
}

void RulesTest::contextMenuByItemText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("settings");
    // Whether the context menu offers settings is decided from the item's text: W2 and W4 items
    // get none, while the others shown do.
    QTest::newRow("K63") << "K63_00001" << true;
    QTest::newRow("W2") << "W2_00002" << false;
    QTest::newRow("W4") << "W4_00003" << false;
    QTest::newRow("590QX") << "590QX_00005" << true;
    QTest::newRow("PHOTOPROBE") << "PHOTOPROBE_00004" << true;
}

void RulesTest::contextMenuByItemText() {
    QFETCH(QString, text);
    QFETCH(bool, settings);
    QCOMPARE(ItemMenuHasSettings(text), settings);
}

void RulesTest::segmentTwoOfTenTwentyThirty() {
    // The segments hold 10, 20 and 30 samples. Segment 2 (counted from 0) follows 10 + 20 = 30
    // samples, so it spans 31 to 60. Segment 0 spans 1 to 10.
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_00003"), 4, {{10}, {20}, {30}});
    GraphState graph;
    // These preset values show that SelectSegment resets m_fullRange to 1 and m_scrollShift to 0.
    graph.m_fullRange = 0;
    graph.m_scrollShift = 7;
    QVERIFY(SelectSegment(doc, graph, 2));
    QCOMPARE(graph.m_segment, 2u);
    QCOMPARE(graph.m_firstSample, 31);
    QCOMPARE(graph.m_lastSample, 60);
    QCOMPARE(graph.m_fullRange, 1);
    QCOMPARE(graph.m_scrollShift, 0);
    QVERIFY(SelectSegment(doc, graph, 0));
    QCOMPARE(graph.m_firstSample, 1);
    QCOMPARE(graph.m_lastSample, 10);
}

void RulesTest::segmentIndexOutOfRangeChangesNothing() {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_00003"), 4, {{10}, {20}});
    GraphState graph;
    QVERIFY(SelectSegment(doc, graph, 1));
    // With two segments only 0 and 1 are valid. -1, 2 and 99 return false and leave segment 1
    // selected. A document with no segments rejects even 0.
    for (int bad : {-1, 2, 99})
        QVERIFY(!SelectSegment(doc, graph, bad));
    QCOMPARE(graph.m_segment, 1u);
    CDataloggerDoc empty;
    QVERIFY(!SelectSegment(empty, graph, 0));
}

void RulesTest::segmentTextsFollowTheDateFormat() {
    const DateTime start{2015, 3, 12, 14, 5, 33};
    const struct {
        int format;
        QString text;
    } cases[] = {{0, QStringLiteral(" 15-03-12 14:05:33")},
                 {1, QStringLiteral("12/03/15 14:05:33")},
                 {2, QStringLiteral("03/12/15 14:05:33")}};
    for (const auto& c : cases) {
        CDataloggerDoc doc =
            MakeDoc(QStringLiteral("W2_1"), 2, {{5, 1, start}, {5, 1, start}}, c.format);
        // Two segments give two lines, one per segment. A document without segments gives an empty
        // list.
        QCOMPARE(SegmentListTexts(doc), (QStringList{c.text, c.text}));
    }
    QVERIFY(SegmentListTexts(CDataloggerDoc()).isEmpty());
}

void RulesTest::viewStopsTwentyPixelsShort() {
    const TabDisplay d = DisplayAreaOf(QSize(600, 400), 30);
    const QRect view = ViewRect(d);
    QCOMPARE(view.top(), d.top);
    QCOMPARE(view.left(), 0);
    // QRect's bottom() is the last row, so bottom() + 1 is where the view ends, 20 pixels above
    // the display area's bottom.
    QCOMPARE(view.bottom() + 1, d.bottom - 20);
    QCOMPARE(view.width(), d.right + 5);
    QVERIFY(view.right() < 600); // not cut off at the window's edge
    // A window smaller than the strip gives an empty view, never a negative one.
    QVERIFY(ViewRect(DisplayAreaOf(QSize(3, 10), 30)).height() == 0);
}

} // namespace qdl::testing

// No widgets are created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(qdl::testing::RulesTest)
#include "rules_test.moc"

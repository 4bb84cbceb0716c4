// The graph format dialog: alarm-line boxes by channel, colours, preview, OK and saving.
#include "colstatic.h"
#include "graphformatdlg.h"
#include "zoomdoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::ZoomDoc;

// Three channels over one segment of 10 samples, each value equal to its sample index. The alarm
// table is cleared before two entries are set, so channel 2 keeps whatever a cleared table holds,
// and the alarm-box test expects no boxes for it.
struct FormatRig {
    FormatRig() {
        doc = ZoomDoc(3, {10}, [](std::size_t g, int) { return float(g); });
        doc.m_alarmEnabled = {};
        doc.m_alarmEnabled[0] = {0, 1}; // channel 0: high alarm only
        doc.m_alarmEnabled[1] = {1, 1};
        // Runs after the document is filled, so the graph state is built from the finished alarm
        // table.
        state.ResetForSegment(doc);
    }
    // Both lambdas capture by value, and fileSave writes through the pointer. The caller's counter
    // must therefore outlive the returned ViewDocument and any dialog holding it.
    ViewDocument Document(bool target, int* saves) {
        ViewDocument d{&doc, &state};
        d.isTarget = [target] { return target; };
        d.fileSave = [saves] { ++*saves; };
        return d;
    }
    CDataloggerDoc doc;
    GraphState state;
};

// Looks a child widget up by object name and gives null when none matches; only some tests check
// for that before using it.
template <class T> T* Child(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

TEST(GraphFormatDlg, AlarmLineBoxesFollowTheChannelsAlarms) {
    FormatRig rig;
    int saves = 0;
    CGraphFormatDlg dlg(rig.Document(false, &saves), nullptr);
    auto* low = Child<QCheckBox>(dlg, "lowAlarmLineCheck");
    auto* high = Child<QCheckBox>(dlg, "highAlarmLineCheck");
    ASSERT_TRUE(low && high);
    // isVisibleTo asks about visibility relative to the dialog, which is never shown; plain
    // isVisible would be false for every child.
    EXPECT_FALSE(low->isVisibleTo(&dlg)) << "channel 0 has no low alarm";
    EXPECT_FALSE(low->isEnabled());
    EXPECT_TRUE(high->isVisibleTo(&dlg));
    auto* channels = Child<QComboBox>(dlg, "channelCombo");
    channels->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt raises only for user choices, so the
    // signal is sent by hand to make the dialog switch channels.
    emit channels->activated(1);
    EXPECT_TRUE(low->isVisibleTo(&dlg));
    EXPECT_TRUE(low->isEnabled());
    channels->setCurrentIndex(2);
    emit channels->activated(2);
    EXPECT_FALSE(low->isVisibleTo(&dlg));
    EXPECT_FALSE(high->isVisibleTo(&dlg));
}

TEST(GraphFormatDlg, EditsCopiesUntilOk) {
    FormatRig rig;
    int saves = 0;
    const Colour before = rig.doc.m_channelColour[1];
    {
        CGraphFormatDlg dlg(rig.Document(true, &saves), nullptr);
        // The injected picker stands in for the colour dialog and answers at once, so the test
        // never blocks on a modal window.
        dlg.m_pickColour = [] { return std::optional<QColor>(QColor(1, 2, 3)); };
        auto* channels = Child<QComboBox>(dlg, "channelCombo");
        channels->setCurrentIndex(1);
        emit channels->activated(1);
        QTest::mouseClick(Child<QPushButton>(dlg, "channelColorButton"), Qt::LeftButton);
        EXPECT_EQ(Child<CCOLStatic>(dlg, "channelColorSwatch")->Colour(), QColor(1, 2, 3));
        Child<QCheckBox>(dlg, "dataLineCheck")->setChecked(false);
        // The swatch already shows the new colour while the document's channel colour is still the
        // old one.
        EXPECT_EQ(rig.doc.m_channelColour[1], before) << "nothing before OK";
        dlg.reject();
    }
    EXPECT_EQ(rig.doc.m_channelColour[1], before) << "Cancel changes nothing";

    CGraphFormatDlg dlg(rig.Document(true, &saves), nullptr);
    dlg.m_pickColour = [] { return std::optional<QColor>(QColor(1, 2, 3)); };
    QTest::mouseClick(Child<QPushButton>(dlg, "backgroundColorButton"), Qt::LeftButton);
    // An empty optional is how the picker reports a cancelled choice.
    dlg.m_pickColour = [] { return std::optional<QColor>(); };
    QTest::mouseClick(Child<QPushButton>(dlg, "gridColorButton"), Qt::LeftButton); // cancelled
    auto* channels = Child<QComboBox>(dlg, "channelCombo");
    channels->setCurrentIndex(1);
    emit channels->activated(1);
    Child<QCheckBox>(dlg, "dataLineCheck")->setChecked(false);
    Child<QCheckBox>(dlg, "horizontalAxisCheck")->setChecked(false);
    dlg.accept();
    EXPECT_EQ(rig.doc.m_backgroundColour, Rgb(1, 2, 3));
    EXPECT_EQ(rig.doc.m_gridColour, Rgb(255, 255, 255)) << "a cancelled pick keeps the colour";
    // The data-line box applies only to the selected channel, so channel 0 keeps its 1.
    EXPECT_EQ(rig.doc.m_showDataLine[1], 0);
    EXPECT_EQ(rig.doc.m_showDataLine[0], 1);
    EXPECT_EQ(rig.doc.m_showHorizontalAxis, 0);
}

// Each case expects the box to start checked. It is shown only for a file-opened document.
// Accepting calls fileSave once for a file-opened document or an earlier download, even where the
// box is hidden, and never for the latest download, which is the target.
TEST(GraphFormatDlg, SaveThisSettingForTheThreeKindsOfDocument) {
    struct Case {
        const char* what;
        bool openedFromFile;
        bool target;
        bool shown;
        int saves;
    };
    const Case cases[] = {
        {"opened from a file", true, false, true, 1},
        {"the latest download", false, true, false, 0},
        {"an earlier download", false, false, false, 1},
    };
    // A fresh rig per case keeps documents and save counts from carrying over.
    for (const Case& c : cases) {
        FormatRig rig;
        rig.doc.m_openedFromFile = c.openedFromFile;
        int saves = 0;
        CGraphFormatDlg dlg(rig.Document(c.target, &saves), nullptr);
        auto* save = Child<QCheckBox>(dlg, "saveSettingCheck");
        EXPECT_EQ(save->isVisibleTo(&dlg), c.shown) << c.what;
        EXPECT_TRUE(save->isChecked()) << c.what;
        dlg.accept();
        EXPECT_EQ(saves, c.saves) << c.what;
    }
}

TEST(GraphFormatDlg, PreviewShowsTheChannelsLine) {
    FormatRig rig;
    rig.doc.m_backgroundColour = Rgb(200, 200, 200);
    rig.doc.m_channelColour[0] = Rgb(255, 0, 0);
    rig.doc.m_markPoints[0] = 0;
    int saves = 0;
    CGraphFormatDlg dlg(rig.Document(true, &saves), nullptr);
    auto* preview = dlg.findChild<QWidget*>("dataPreview");
    ASSERT_TRUE(preview);
    // grab paints the widget into a pixmap without showing it.
    QImage shot = preview->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(30, 10)), QColor(255, 0, 0));
    // Unchecking redraws the preview at once: pixel (30, 10) falls back to the background before
    // any OK.
    Child<QCheckBox>(dlg, "dataLineCheck")->setChecked(false);
    shot = preview->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(30, 10)), QColor(200, 200, 200));
}

} // namespace
} // namespace qdl

// The scale format's spans, clamping, units and checks, and its dialog.
#include "autoaxisranges.h"
#include "scaleformat.h"
#include "scaleformatdlg.h"
#include "zoomdoc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::ZoomDoc;

// 100 samples every 60 s from 10:00:00, after a first segment of 7.
struct ScaleRig {
    // Segment 0 has 7 samples and segment 1 has 100, both starting at 10:00:00 with 60 s between
    // samples. So sample n of segment 1 falls at 10:00 plus n minutes and has global index 7 + n,
    // and its last sample is at 11:39:00.
    explicit ScaleRig(int channels = 1) {
        doc = ZoomDoc(channels, {7, 100}, [](std::size_t g, int) { return float(g % 30); },
                      {2016, 5, 4, 10, 0, 0});
        // The segment is set before ResetForSegment so that the reset works on segment 1.
        state.m_segment = 1;
        state.ResetForSegment(doc);
    }
    CDataloggerDoc doc;
    GraphState state;
};

DateTime At(int h, int m, int s) {
    return {2016, 5, 4, h, m, s};
}

TEST(ScaleFormat, TimeSpans) {
    struct Case {
        DateTime start, end;
        int first, last; // 1-based global numbers
        QString message;
    };
    // Worked case: 10:05:30 falls between samples, so the span starts at the next one, 10:06:00,
    // which is segment sample 6 or 1-based global 7 + 7. The end 10:20:00 is itself a sample and
    // is included. Ends outside the data clamp to the first or last sample. A span with no sample
    // inside gives kNoData, and so does one that starts on the last sample at 11:39:00. An end
    // equal to the start is refused just like one before it.
    const Case cases[] = {
        // 10:06:00 is segment sample 6 (global 7 + 6), 10:20:00 sample 20.
        {At(10, 5, 30), At(10, 20, 0), 7 + 7, 7 + 21, {}},
        {At(9, 0, 0), At(9, 30, 0), 0, 0, scale::kNoData},
        {At(10, 5, 10), At(10, 5, 50), 0, 0, scale::kNoData},
        {At(9, 0, 0), At(10, 30, 0), 7 + 1, 7 + 31, {}},
        {At(10, 30, 0), At(12, 0, 0), 7 + 31, 7 + 100, {}},
        {At(11, 39, 0), At(12, 0, 0), 0, 0, scale::kNoData},
        {At(10, 20, 0), At(10, 20, 0), 0, 0, scale::kEndBeforeStart},
        {At(10, 30, 0), At(10, 20, 0), 0, 0, scale::kEndBeforeStart},
    };
    ScaleRig rig;
    for (const Case& c : cases) {
        const scale::Span span = scale::SpanOf(rig.doc, 1, c.start, c.end);
        EXPECT_EQ(span.message, c.message) << c.start.hour << ":" << c.start.minute;
        // first and last only mean something for a valid span, so they are checked only when no
        // message came back.
        if (c.message.isEmpty()) {
            EXPECT_EQ(span.first, c.first) << c.start.hour << ":" << c.start.minute;
            EXPECT_EQ(span.last, c.last) << c.start.hour << ":" << c.start.minute;
        }
    }
}

TEST(ScaleFormat, TimeFieldsClampWhileTyping) {
    struct Case {
        QString typed;
        int max;
        QString shown;
        bool ok;
    };
    // Values above the maximum show the maximum, and one digit gets a leading zero. Extra leading
    // zeros are dropped, and a number too big for an int still clamps with ok set. Text holding a
    // letter or a minus sign comes back as typed, with ok false.
    const Case cases[] = {
        {"75", 59, "59", true},  {"24", 23, "23", true},  {"7", 59, "07", true},
        {"045", 59, "45", true}, {"60", 59, "59", true},  {"99999999999", 23, "23", true},
        {"1a", 59, "1a", false}, {"-5", 59, "-5", false},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(scale::ClampedTimeText(c.typed, c.max, &ok), c.shown) << c.typed.toStdString();
        EXPECT_EQ(ok, c.ok) << c.typed.toStdString();
    }
    // Rounds to the nearest thousandth, and negative values round away from zero just like
    // positive ones: -1.23451 gives -1.235.
    EXPECT_DOUBLE_EQ(scale::ThreeDecimals(1.23449), 1.234);
    EXPECT_DOUBLE_EQ(scale::ThreeDecimals(1.23451), 1.235);
    EXPECT_DOUBLE_EQ(scale::ThreeDecimals(-1.23451), -1.235);
}

TEST(ScaleFormat, TemperatureUnitsSwitchTogether) {
    ScaleRig rig(3); // three thermocouple channels in °C
    scale::ScaleFormat f = scale::ScaleFormat::FromDocument(rig.doc, rig.state);
    ASSERT_EQ(rig.doc.m_unitName[1][1], QStringLiteral("\u00B0F"));
    // Picking the second unit for channel 1 sets the same index on all three temperature channels,
    // but only inside the format.
    f.SelectUnit(rig.doc, 1, 1);
    EXPECT_EQ(f.unitIndex[0], 1);
    EXPECT_EQ(f.unitIndex[1], 1);
    EXPECT_EQ(f.unitIndex[2], 1);
    EXPECT_EQ(rig.doc.m_unitIndex[0], 0) << "nothing reaches the dataset before OK";
}

TEST(ScaleFormat, OkAppliesOrChangesNothing) {
    ScaleRig rig;
    // Clearing the flag first shows that Apply itself sets full range back to 1.
    rig.state.m_fullRange = 0;
    scale::ScaleFormat f = scale::ScaleFormat::FromDocument(rig.doc, rig.state);
    // Opened and confirmed at once: the same window, axis ends to three decimals, no zoom.
    EXPECT_EQ(f.Apply(rig.doc, rig.state), QString());
    // 8 and 107 are the first and last of segment 1's 100 samples as 1-based global numbers, 7 + 1
    // and 7 + 100.
    EXPECT_EQ(rig.state.m_firstSample, 8);
    EXPECT_EQ(rig.state.m_lastSample, 107);
    EXPECT_EQ(rig.state.m_fullRange, 1);
    EXPECT_DOUBLE_EQ(rig.state.m_axisMin[0],
                     scale::ThreeDecimals(AutoAxisRanges(rig.doc, 1).min[0]));

    // An equal maximum is refused and nothing else is applied either.
    f.start = At(10, 5, 30);
    f.end = At(10, 20, 0);
    f.unitIndex[0] = 1;
    f.customMax[0] = f.customMin[0];
    // The check refuses the whole Apply: neither the new span nor the unit change reaches the
    // state or the dataset.
    EXPECT_EQ(f.Apply(rig.doc, rig.state), scale::kMaxNotAboveMin);
    EXPECT_EQ(rig.state.m_firstSample, 8);
    EXPECT_EQ(rig.doc.m_unitIndex[0], 0);

    f.customMax[0] = f.customMin[0] + 1;
    EXPECT_EQ(f.Apply(rig.doc, rig.state), QString());
    // 10:05:30 to 10:20:00 gives 14 to 28, the same span as the first TimeSpans case, and this
    // time the unit choice reaches the dataset.
    EXPECT_EQ(rig.state.m_firstSample, 14);
    EXPECT_EQ(rig.state.m_lastSample, 28);
    EXPECT_EQ(rig.doc.m_unitIndex[0], 1);
    EXPECT_DOUBLE_EQ(rig.state.m_axisMax[0], f.customMin[0] + 1);

    // Auto choices: the whole segment and the automatic ends in the units now in use.
    f.timeChoice = 0;
    f.verticalChoice = 0;
    EXPECT_EQ(f.Apply(rig.doc, rig.state), QString());
    EXPECT_EQ(rig.state.m_firstSample, 8);
    EXPECT_EQ(rig.state.m_lastSample, 107);
    // AutoAxisRanges runs after the dataset's unit index became 1, so the expected end is in that
    // unit.
    EXPECT_DOUBLE_EQ(rig.state.m_axisMax[0], AutoAxisRanges(rig.doc, 1).max[0]);
}

TEST(ScaleFormatDlg, EditsClampAndOkChecks) {
    ScaleRig rig;
    CScaleFormatDlg dlg({&rig.doc, &rig.state}, nullptr);
    QStringList messages;
    // Messages are collected instead of shown, so the test can read which check refused OK.
    dlg.m_message = [&](const QString& m) { messages << m; };
    auto edit = [&](const char* name) { return dlg.findChild<QLineEdit*>(name); };
    ASSERT_TRUE(edit("startHourEdit") && edit("startMinuteEdit") && edit("startSecondEdit") &&
                edit("minimumEdit") && edit("maximumEdit"));
    // The fields open on the segment's whole span, 10:00:00 to its last sample at 11:39:00.
    EXPECT_EQ(edit("startHourEdit")->text(), "10");
    EXPECT_EQ(edit("endHourEdit")->text(), "11");
    EXPECT_EQ(edit("endMinuteEdit")->text(), "39");

    // selectAll lets the typed text replace the field. Each key is clamped as it arrives, so 75
    // ends as 59 and 24 as 23.
    edit("startMinuteEdit")->selectAll();
    QTest::keyClicks(edit("startMinuteEdit"), "75");
    EXPECT_EQ(edit("startMinuteEdit")->text(), "59");
    edit("startHourEdit")->selectAll();
    QTest::keyClicks(edit("startHourEdit"), "24");
    EXPECT_EQ(edit("startHourEdit")->text(), "23");

    // One axis: no axis list.
    EXPECT_FALSE(dlg.findChild<QComboBox*>("axisCombo")->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.findChild<QLabel*>("axisLabel")->isVisibleTo(&dlg));

    // Start 23:59 is after the end 11:39: refused, the dialog stays.
    dlg.accept();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.back(), scale::kEndBeforeStart);
    // A result of 0 means the dialog was not accepted.
    EXPECT_EQ(dlg.result(), 0);

    edit("startHourEdit")->selectAll();
    QTest::keyClicks(edit("startHourEdit"), "10");
    edit("startMinuteEdit")->selectAll();
    QTest::keyClicks(edit("startMinuteEdit"), "05");
    // setText does not emit textEdited, so the signal is sent by hand for the dialog to take up
    // the equal maximum.
    edit("maximumEdit")->setText(edit("minimumEdit")->text());
    emit edit("maximumEdit")->textEdited(edit("maximumEdit")->text());
    dlg.accept();
    EXPECT_EQ(messages.back(), scale::kMaxNotAboveMin);

    edit("maximumEdit")->clear();
    QTest::keyClicks(edit("maximumEdit"), "99.5");
    dlg.accept();
    // Still two messages: this accept passed every check.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // 10:05:00 is sample 5 of segment 1, which is global index 12, or 13 counting from 1.
    EXPECT_EQ(rig.state.m_firstSample, 7 + 1 + 5); // 10:05:00
    EXPECT_DOUBLE_EQ(rig.state.m_axisMax[0], 99.5);
}

TEST(ScaleFormatDlg, UnitListFollowsTheChannel) {
    ScaleRig rig(4); // four thermocouple channels
    // Channels 3 and 4 go on the second axis, so there are two axes and the axis list is shown.
    rig.doc.m_axisOf = {0, 0, 1, 1};
    CScaleFormatDlg dlg({&rig.doc, &rig.state}, nullptr);
    auto* units = dlg.findChild<QComboBox*>("unitCombo");
    auto* channels = dlg.findChild<QComboBox*>("channelCombo");
    ASSERT_TRUE(units && channels);
    EXPECT_TRUE(dlg.findChild<QComboBox*>("axisCombo")->isVisibleTo(&dlg));
    EXPECT_EQ(channels->count(), 4);
    // setCurrentIndex emits no activated signal, so it is emitted by hand, as a user's pick would
    // emit it.
    units->setCurrentIndex(1);
    emit units->activated(1);
    // Showing the third channel must show the unit it took when the first channel switched.
    channels->setCurrentIndex(2);
    emit channels->activated(2);
    EXPECT_EQ(units->currentIndex(), 1) << "the third channel switched with the first";
    EXPECT_EQ(dlg.Values().unitIndex[2], 1);
}

// Keyboard users enter each Auto/Custom pair on its checked button (only that one is a
// Tab stop), whichever it is.
TEST(ScaleFormatDlg, TabEntersEachScaleChoiceOnItsCheckedButton) {
    ScaleRig rig;
    CScaleFormatDlg dlg({&rig.doc, &rig.state}, nullptr);
    const struct {
        const char* automatic;
        const char* custom;
    } pairs[] = {{"timeAutoRadio", "timeCustomRadio"},
                 {"verticalAutoRadio", "verticalCustomRadio"}};
    for (const auto& pair : pairs) {
        auto* automatic = dlg.findChild<QRadioButton*>(pair.automatic);
        auto* custom = dlg.findChild<QRadioButton*>(pair.custom);
        ASSERT_TRUE(automatic && custom) << pair.automatic;
        // Auto, Custom, then Auto again, so each button gets checked both from the other state and
        // back.
        for (QRadioButton* on : {automatic, custom, automatic}) {
            on->click();
            QRadioButton* off = on == automatic ? custom : automatic;
            EXPECT_TRUE(on->isChecked());
            EXPECT_FALSE(off->isChecked());
            EXPECT_TRUE(on->focusPolicy() & Qt::TabFocus) << on->text().toStdString();
            EXPECT_FALSE(off->focusPolicy() & Qt::TabFocus) << off->text().toStdString();
        }
    }
}

} // namespace
} // namespace qdl

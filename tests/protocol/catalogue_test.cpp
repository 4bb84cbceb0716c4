/*
 * Checks the model catalogue against seven fixed model codes. FindModel is checked for each
 * model's line and protocol constants. FillOnOpening is checked for how it fills an
 * InstrumentRecord from that table and clears stale per-channel values. ModelCodeOf is checked for
 * how it recovers a model code from an instrument name.
 */
#include "instrumentrecord.h"
#include "modelcatalogue.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

// Matching is exact and case-sensitive, so lowercase variants, a trailing space, bare prefixes
// such as "590" or "V726", and the empty string are all rejected.
TEST(Catalogue, AcceptsExactlySevenCodesCaseSensitively) {
    for (const char* code : {"K63", "W2", "W4", "PHOTOPROBE", "590QX", "V7260", "590B"})
        EXPECT_TRUE(IsAcceptedModel(QString::fromLatin1(code))) << code;
    for (const char* code : {"k63", "w2", "Photoprobe", "590qx", "590", "590B ", "", "V726"})
        EXPECT_FALSE(IsAcceptedModel(QString::fromLatin1(code))) << code;
}

// Each row pins one model's constants. The 590B's block wrap of 0 leaves the block counter to run
// on, as the NextBlockNumber cases show.
TEST(Catalogue, LineAndProtocolConstants) {
    struct Row {
        const char* code;
        int speed, frame, wrap;
        SettingsDialogKind dialog;
        IconPair icons;
    } rows[] = {
        {"K63", 115200, 15, 1024, SettingsDialogKind::General, IconPair::CarbonDioxide},
        {"W2", 9600, 15, 1024, SettingsDialogKind::General, IconPair::Probe},
        {"W4", 9600, 15, 1024, SettingsDialogKind::General, IconPair::Probe},
        {"PHOTOPROBE", 115200, 15, 1024, SettingsDialogKind::General, IconPair::Probe},
        {"590QX", 115200, 20, 2048, SettingsDialogKind::LedCycle, IconPair::Family590},
        {"V7260", 115200, 20, 2048, SettingsDialogKind::LedCycle, IconPair::Family590},
        {"590B", 115200, 18, 0, SettingsDialogKind::ColdChain, IconPair::Family590},
    };
    for (const auto& r : rows) {
        const ModelInfo* m = FindModel(QString::fromLatin1(r.code));
        ASSERT_NE(m, nullptr) << r.code;
        EXPECT_EQ(m->lineSpeed, r.speed) << r.code;
        EXPECT_EQ(m->frameLength, r.frame) << r.code;
        EXPECT_EQ(m->blockWrap, r.wrap) << r.code;
        EXPECT_EQ(m->settingsDialog, r.dialog) << r.code;
        EXPECT_EQ(m->iconPair, r.icons) << r.code;
    }
}

// Stale values are planted before opening, so the expectations show that FillOnOpening resets the
// whole record rather than only the slots the model uses.
TEST(Catalogue, OpeningFillsTheRecordFromTheTable) {
    InstrumentRecord r;
    r.modelCode = "W2";
    r.serialNumber = "00042";
    r.unitName[4][4] = "stale";
    r.alarmEnabled[1] = {1, 1};
    ASSERT_TRUE(FillOnOpening(r));
    EXPECT_EQ(r.baudRate, 9600);
    EXPECT_EQ(r.channelCount, 2);
    // The names beyond the channel count are filled in too.
    EXPECT_EQ(r.channelName[2], "T3");
    EXPECT_EQ(r.channelName[3], "T4");
    EXPECT_EQ(r.unitName[0][2], "K");
    // Unit slots the model does not define end up empty, not left holding the planted text.
    EXPECT_TRUE(r.unitName[4][4].isEmpty());
    EXPECT_EQ(r.alarmEnabled[1][0], 0);
    // The instrument name is the model code and the serial joined by an underscore.
    EXPECT_EQ(r.InstrumentName(), "W2_00042");

    InstrumentRecord k63;
    k63.modelCode = "K63";
    ASSERT_TRUE(FillOnOpening(k63));
    EXPECT_EQ(k63.channelName[0], "CO2");
    EXPECT_EQ(k63.unitName[1][1], QString::fromUtf8("\u00B0F"));
    for (int c = 0; c < kMaxChannels; ++c)
        EXPECT_EQ(k63.axisOf[c], 1);

    // "590" is not an accepted code, so opening fails and returns false.
    InstrumentRecord unknown;
    unknown.modelCode = "590";
    EXPECT_FALSE(FillOnOpening(unknown));
}

// The code is the text before the first underscore ("W4_a_b" gives "W4"), or the whole name when
// there is none.
TEST(Catalogue, ModelCodeOfInstrumentName) {
    EXPECT_EQ(ModelCodeOf(u"590B_00123"), u"590B");
    EXPECT_EQ(ModelCodeOf(u"W4_a_b"), u"W4");
    EXPECT_EQ(ModelCodeOf(u"K63"), u"K63");
}

} // namespace
} // namespace qdl

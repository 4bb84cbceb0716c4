/*
 * Table-driven tests of the free rules behind the settings dialog: sample-rate clamping by unit
 * and model, log time from rate and capacity, capacity lookup, current-time formatting, C-style
 * integer reading, rewriting of alarm edit text, and the character filter for numeric edits. Each
 * case feeds one input and compares the exact output.
 */
#include "loggersettings.h"
#include "settingsrules.h"

#include "qstringprint.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// In seconds, K63 is clamped up to 2 while PHOTOPROBE and 590QX keep low or even negative values;
// 60 is the ceiling for seconds and minutes. Minutes have a floor of 1, hours run from 1 to 12,
// and an unknown unit such as 7 is treated as seconds.
TEST(ClampSampleRate, FollowsUnitAndModel) {
    struct Case {
        int value;
        int unit;
        const char16_t* model;
        int expected;
    };
    const Case cases[] = {
        {1, kUnitSecond, u"K63", 2},        {0, kUnitSecond, u"K63", 2},
        {-7, kUnitSecond, u"K63", 2},       {1, kUnitSecond, u"PHOTOPROBE", 1},
        {0, kUnitSecond, u"PHOTOPROBE", 0}, {-3, kUnitSecond, u"590QX", -3},
        {75, kUnitSecond, u"590B", 60},     {60, kUnitSecond, u"K63", 60},
        {0, kUnitMinute, u"590QX", 1},      {61, kUnitMinute, u"K63", 60},
        {13, kUnitHour, u"590B", 12},       {0, kUnitHour, u"PHOTOPROBE", 1},
        {12, kUnitHour, u"K63", 12},        {75, 7, u"K63", 60}, // unknown unit: as seconds
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampSampleRate(c.value, c.unit, c.model), c.expected)
            << c.value << " unit " << c.unit;
}

// In hour units, 12 times 67584 gives 811008 hours, exactly 33792 days, and the parts below the
// unit are left out. A zero rate gives all-zero parts rather than an error.
TEST(FormatLogTime, SplitsRateTimesCapacity) {
    struct Case {
        int rate;
        int unit;
        std::uint32_t capacity;
        const char* expected;
    };
    const Case cases[] = {
        {2, kUnitSecond, 50568, "1Day 4Hour 5Minute 36Second"},
        {1, kUnitMinute, k590BCapacityWithHumidity, "90Day 7Hour 28Minute"},
        {1, kUnitMinute, k590BCapacityWithoutHumidity, "180Day 14Hour 56Minute"},
        {12, kUnitHour, 67584, "33792Day 0Hour"},
        {60, kUnitSecond, k590BCapacityWithoutHumidity, "180Day 14Hour 56Minute 0Second"},
        {0, kUnitSecond, 87040, "0Day 0Hour 0Minute 0Second"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLogTime(c.rate, c.unit, c.capacity), QString::fromLatin1(c.expected));
}

// 590B's capacity halves when humidity is recorded, and an unknown model gives 0.
TEST(LogCapacity, ComesFromCatalogueAnd590BHumidityChoice) {
    EXPECT_EQ(LogCapacityOf(u"K63", true), 50568u);
    EXPECT_EQ(LogCapacityOf(u"PHOTOPROBE", true), 87040u);
    EXPECT_EQ(LogCapacityOf(u"V7260", false), 67584u);
    EXPECT_EQ(LogCapacityOf(u"590B", true), 130048u);
    EXPECT_EQ(LogCapacityOf(u"590B", false), 260096u);
    EXPECT_EQ(LogCapacityOf(u"NOPE", true), 0u);
}

// The year is shown as its last two digits, so 2105 becomes "05"; an unknown order value gives an
// empty string.
TEST(FormatCurrentTime, UsesTwoDigitYearAndDateOrder) {
    const ClockTime t{2105, 3, 4, 7, 8, 9};
    EXPECT_EQ(FormatCurrentTime(kDateYmd, t), "05/03/04 07:08:09");
    EXPECT_EQ(FormatCurrentTime(kDateDmy, t), "04/03/05 07:08:09");
    EXPECT_EQ(FormatCurrentTime(kDateMdy, t), "03/04/05 07:08:09");
    EXPECT_EQ(FormatCurrentTime(3, t), "");
}

// Like atoi: leading spaces and one sign are skipped, reading stops at the first non-digit, text
// with no digits gives 0, and overflow saturates at the int limits.
TEST(TextToInt, ReadsLeadingNumberLikeTheCLibrary) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"12", 12},
        {"  -5", -5},
        {"+7", 7},
        {"12.5", 12},
        {"007", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"1-2", 1},
        {"- 3", 0},
        {"99999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToInt(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// An empty edit or a lone "-" is shown as typed and stores nothing; any other text is replaced by
// the integer TextToInt reads from it, so "x" and "-." both become 0.
TEST(EditAlarmText, RewritesAsIntegerExceptWhileTypingANegative) {
    struct Case {
        const char* text;
        const char* shown;
        std::optional<int> stored;
    };
    const Case cases[] = {
        {"", "", std::nullopt}, {"-", "-", std::nullopt}, {"-5", "-5", -5}, {"12.5", "12", 12},
        {"12.", "12", 12},      {"007", "7", 7},          {"-.", "0", 0},   {"x", "0", 0},
    };
    for (const Case& c : cases) {
        const AlarmTextEdit e = EditAlarmText(QString::fromLatin1(c.text));
        EXPECT_EQ(e.text, QString::fromLatin1(c.shown)) << c.text;
        EXPECT_EQ(e.value, c.stored) << c.text;
    }
}

// Only ASCII digits, '-', '.' and backspace pass; space, '+', ',', letters, tab, non-ASCII digits
// and symbols are rejected.
TEST(NumEdit, AcceptsDigitsSignPointAndBackspace) {
    for (QChar c : QStringLiteral("0123456789-.\b"))
        EXPECT_TRUE(NumEditAccepts(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("aZ +,e\t\u0660\u00B0"))
        EXPECT_FALSE(NumEditAccepts(c)) << int(c.unicode());
}

} // namespace
} // namespace qdl::testing

// The workbook's pieces on numbers: the chart's reduction, date numbers, cell numbers and
// texts.
#include "chartpoints.h"
#include "sheetcells.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using Points = std::vector<ChartPoint>;

// Wraps ReduceForChart for plain vectors: the lambda hands out the value at each index, and the
// chosen points are collected into out.
Points Reduce(const std::vector<std::optional<double>>& values, std::uint32_t maxPoints) {
    Points out;
    ReduceForChart(
        values.size(), maxPoints, [&](std::uint64_t n) { return values[n]; }, out);
    return out;
}

// Worked example for two buckets: 8 values with a limit of 4 form buckets {5,1,9,2} and {8,7,3,4}.
// The first gives min 1 at index 1, then max 9 at index 2. The second gives max 8 at index 4, then
// min 3 at index 6. For the all-gap bucket, the first and last indices, 0 and 2, appear as gaps.
TEST(ChartPoints, EverySampleWhileTheyFitThenExtremesPerBucket) {
    const std::optional<double> gap;
    const struct {
        const char* what;
        std::vector<std::optional<double>> values;
        std::uint32_t maxPoints;
        Points expected;
    } cases[] = {
        {"fits: every sample, a gap stays a gap",
         {1.0, gap, 3.0},
         4,
         {{0, 1.0}, {1, gap}, {2, 3.0}}},
        {"two buckets: minimum and maximum in the order they occur",
         {5.0, 1.0, 9.0, 2.0, 8.0, 7.0, 3.0, 4.0},
         4,
         {{1, 1.0}, {2, 9.0}, {4, 8.0}, {6, 3.0}}},
        {"equal extremes: the first stays", {2.0, 2.0, 2.0, 2.0, 2.0}, 2, {{0, 2.0}, {0, 2.0}}},
        {"no number in a bucket: a gap; numbers around one are used",
         {gap, gap, gap, 6.0, gap, 4.0},
         4,
         {{0, gap}, {2, gap}, {3, 6.0}, {5, 4.0}}},
        {"an odd limit rounds down to whole buckets",
         {1.0, 2.0, 3.0, 4.0},
         3,
         {{0, 1.0}, {3, 4.0}}},
        {"nothing", {}, 4000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reduce(c.values, c.maxPoints), c.expected);
    }
}

// From these cases the row count is the sample count capped at the limit. It still works for
// counts beyond 32 bits, and a limit of 0 still gives one bucket's two rows.
TEST(ChartPoints, RowsNeverExceedTheLimit) {
    EXPECT_EQ(ChartRows(3999, 4000), 3999u);
    EXPECT_EQ(ChartRows(4000, 4000), 4000u);
    EXPECT_EQ(ChartRows(5'000'000'000ULL, 4000), 4000u);
    EXPECT_EQ(ChartRows(10, 0), 2u);
}

// Serial day numbers of the spreadsheet's 1900 system, with the time of day added as seconds /
// 86400, e.g. 14:05:33 adds 50733 / 86400. The phantom leap day, year 10000 and 30 February give
// no number.
TEST(SheetCells, DateNumbers) {
    const struct {
        DateTime t;
        std::optional<double> number;
    } cases[] = {
        {{1900, 3, 1, 0, 0, 0}, 61.0},
        {{2015, 3, 12, 14, 5, 33}, 42075.0 + (14 * 3600 + 5 * 60 + 33) / 86400.0},
        {{9999, 12, 31, 23, 59, 59}, 2958465.0 + 86399 / 86400.0},
        {{1900, 2, 28, 0, 0, 0}, std::nullopt}, // the spreadsheet's phantom leap day
        {{10000, 1, 1, 0, 0, 0}, std::nullopt},
        {{2015, 2, 30, 0, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = SheetDateNumber(c.t);
        // Presence is asserted first, so the values are compared only when both exist.
        ASSERT_EQ(got.has_value(), c.number.has_value()) << c.t.year << '-' << c.t.month;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.number);
        }
    }
}

// A float widened to double, such as 23.4f = 23.3999996..., is written as the shortest decimal
// that reads back as the same float. A double beyond float range, such as 1e300, is left as it is.
TEST(SheetCells, NumbersReadAsTheirFloatText) {
    EXPECT_EQ(SheetNumber(static_cast<double>(23.4f)), 23.4);
    EXPECT_EQ(SheetNumber(static_cast<double>(-3276.8f)), -3276.8);
    EXPECT_EQ(SheetNumber(1e300), 1e300); // beyond float: unchanged
    // °F of a float: the conversion's own digits are kept to float precision.
    EXPECT_EQ(SheetNumber(static_cast<double>(20.3f) * 9 / 5 + 32), 68.54);
}

// 32766 'a' plus the two-byte ° would exceed the limit, so the text is cut before the °, not
// inside it, leaving 32766 bytes; short texts come out as plain UTF-8.
TEST(SheetCells, LongTextsAreCutAtACharacter) {
    const QString text = QString(32766, u'a') + QStringLiteral("\u00B0C");
    const QByteArray cut = SheetText(text);
    EXPECT_EQ(cut.size(), 32766); // the two-byte ° does not fit whole
    EXPECT_EQ(SheetText(QStringLiteral("\u00B0C")), QByteArray("\xC2\xB0"
                                                               "C"));
}

} // namespace
} // namespace qdl::testing

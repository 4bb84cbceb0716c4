#include "displaylimits.h"
#include "modelcatalogue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace qdl {
namespace {

// Readings around every limit a display rule knows.
const double kProbes[] = {-5000, -1000.1, -1000, -999.9, -300.1, -300,    -299.9, 0,
                          21.5,  4999.9,  5000,  5000.1, 20000,  -3276.8, 3276.7};

bool Counts(CountedReadings which, DisplayRule rule, double v) {
    return which == CountedReadings::Every || display::Measures(rule, v);
}

TEST(StatisticsRule, EachModelsFacts) {
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        const StatisticsRule& rule = m.statistics;
        EXPECT_EQ(&StatisticsRuleOf(&m), &rule);
        // No reading counted leaves the maximum below the minimum, which says so.
        EXPECT_LT(rule.maxStart, rule.minStart);
        // A reading the average leaves out is one the extremes leave out too.
        for (double v : kProbes) {
            if (!Counts(rule.average, m.displayRule, v)) {
                EXPECT_FALSE(Counts(rule.extremes, m.displayRule, v)) << v;
            }
        }
        // An average of nothing that is not a reading shows as no reading.
        if (rule.average == CountedReadings::Measured) {
            EXPECT_FALSE(display::Measures(m.displayRule, rule.noAverage));
        } else {
            EXPECT_EQ(rule.noAverage, 0.0f);
        }
    }
}

TEST(StatisticsRule, ThermocouplesLeaveFaultyReadingsOutOfTheExtremes) {
    for (const ModelInfo& m : AllModels()) {
        SCOPED_TRACE(m.code);
        const bool thermocouple =
            m.displayRule == DisplayRule::Thermocouple || m.displayRule == DisplayRule::QX;
        EXPECT_EQ(m.statistics.extremes == CountedReadings::Measured, thermocouple);
        // The starting minimum lies above every reading the model's samples can hold.
        const double highest = m.encoding == SampleEncoding::K63 ? 32767.0 : 3276.7;
        if (m.encoding != SampleEncoding::Photoprobe) {
            EXPECT_GT(m.statistics.minStart, highest);
        }
    }
}

struct MeasureCase {
    DisplayRule rule;
    double value;
    bool measures;
};

const MeasureCase kMeasures[] = {
    {DisplayRule::Thermocouple, -1000, false},
    {DisplayRule::Thermocouple, -999.9, true},
    {DisplayRule::Thermocouple, 4999.9, true},
    {DisplayRule::Thermocouple, 5000, false},
    {DisplayRule::QX, -300, false},
    {DisplayRule::QX, -299.9, true},
    {DisplayRule::Plain, -1e9, true},
    {DisplayRule::Illuminance, 1e9, true},
    {DisplayRule::Thermocouple, std::nan(""), false},
    {DisplayRule::QX, std::nan(""), false},
};

TEST(StatisticsRule, MeasuredReadingsAtTheLimits) {
    for (const MeasureCase& c : kMeasures)
        EXPECT_EQ(display::Measures(c.rule, c.value), c.measures)
            << static_cast<int>(c.rule) << " " << c.value;
}

TEST(StatisticsRule, UnknownModelCountsEveryReading) {
    const StatisticsRule& rule = StatisticsRuleOf(nullptr);
    EXPECT_EQ(rule.extremes, CountedReadings::Every);
    EXPECT_EQ(rule.average, CountedReadings::Every);
    EXPECT_LT(rule.maxStart, rule.minStart);
}

} // namespace
} // namespace qdl

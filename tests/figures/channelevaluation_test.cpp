// The figures a recording is signed off with, on small datasets worked out by hand:
// counted readings, their average, the mean kinetic temperature and the alarm excursions.
#include "channelevaluation.h"
#include "modelcatalogue.h"
#include "reporttexts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qdl {
namespace {

// Checks the figures EvaluateChannel gives for one channel of one segment (readings that count,
// their average, the mean kinetic temperature and the alarm excursions) against hand-worked
// datasets, then tests MeanKineticTemperature, ExcursionCounter and the report texts built from an
// evaluation. Build turns a Series into a one-channel CDataloggerDoc: it sets the header counts,
// calls AllocateArrays, and only then fills names, limits, segment settings and readings. Each
// Case pairs a Series with its Expected figures. The main test compares them field by field and
// skips the alarm figures when no alarm evaluation is expected.
struct Alarm {
    bool on = false;
    int limit = 0; // as configured, in the unit in use
};

// One segment (or the second of two) of one channel of a model, limits stored as the
// logger reports them (two's complement of the model's width).
struct Series {
    const char* model;
    int unitIndex;
    std::vector<float> values; // base unit
    Alarm low, high;
    // Seconds between readings. Time above or below a limit and the longest excursion's length are
    // reading counts times this.
    std::uint32_t interval;
    bool secondSegment; // a first segment of three readings of 500 comes before
};

CDataloggerDoc Build(const Series& s) {
    CDataloggerDoc d;
    d.SetInstrument(QString::fromLatin1(s.model) + QStringLiteral("_00001"));
    const ModelInfo* model = FindModel(QString::fromLatin1(s.model));
    // An earlier segment's readings come first in the document's value array, so the tested
    // segment's readings are written from this index on.
    const int before = s.secondSegment ? 3 : 0;
    const auto count = static_cast<std::uint32_t>(s.values.size());
    // The header holds the total over both segments: four readings after the first segment's three
    // give 7.
    d.m_header.setSampleCount(count + static_cast<std::uint32_t>(before));
    d.m_header.setSegmentCount(s.secondSegment ? 2 : 1);
    d.m_header.setChannelCount(1);
    d.AllocateArrays();
    d.m_channelName[0] = model->channels.names[0];
    d.m_unitName[0] = model->channels.units[0];
    d.m_unitIndex[0] = static_cast<std::uint8_t>(s.unitIndex);
    const auto field = [&](int limit) {
        // Keeps the low alarmLimitBits bits of the signed limit, as the logger reports it. With an
        // 8-bit field -5 becomes 0xFB, and with a 16-bit field -10 becomes 0xFFF6.
        return static_cast<std::uint16_t>(limit & ((1 << model->alarmLimitBits) - 1));
    };
    d.m_header.setAlarmLow(0, field(s.low.limit));
    d.m_header.setAlarmHigh(0, field(s.high.limit));
    // Each pair is low then high. An alarm that is off still has its limit stored.
    d.m_alarmEnabled[0] = {s.low.on ? 1u : 0u, s.high.on ? 1u : 0u};
    std::size_t seg = 0;
    if (s.secondSegment) {
        // Three one-second readings of 500. If EvaluateChannel took them into the second segment,
        // the W4 case's count, average and time above 22 would change.
        d.m_segments[0].sampleCount = 3;
        d.m_segments[0].interval = 1;
        for (int i = 0; i < before; ++i)
            d.Value(static_cast<std::size_t>(i), 0) = 500;
        seg = 1;
    }
    d.m_segments[seg].sampleCount = count;
    d.m_segments[seg].interval = s.interval;
    // The report-text test's expected times count from this start.
    d.m_segments[seg].start = {2026, 3, 28, 23, 58, 0};
    for (std::size_t i = 0; i < s.values.size(); ++i)
        d.Value(static_cast<std::size_t>(before) + i, 0) = s.values[i];
    return d;
}

struct Expected {
    std::uint64_t counted;
    std::optional<double> average;     // base unit
    std::optional<double> meanKinetic; // unit in use
    // Expected false only in the case where both alarms are off.
    bool alarm;
    std::uint64_t secondsAbove, secondsBelow, excursions;
    // Index within the segment, length in readings and side of the longest excursion. For example,
    // {1, 1, High} is the 31 among 20, 31, 20 against a high of 30.
    std::optional<Excursion> longest;
};

// Worked from the table: 35, 36, -300, 37, 20 every 10 s against a high of 30 count four readings.
// They average 128 / 4 = 32, spend 3 × 10 = 30 s above, and form two excursions because the open
// thermocouple ends the first run.
struct Case {
    const char* name;
    Series series;
    Expected expected;
};

// The mean kinetic temperatures below are (10000 K) / -ln(mean of exp(-10000 K / T_i)),
// worked out separately in double precision from the readings in kelvin (+273.15).
const Case kCases[] = {
    {"a single reading beyond the high limit",
     {"590QX", 0, {20, 31, 20}, {true, 10}, {true, 30}, 60, false},
     {3, 71.0 / 3, 25.195620461397652, true, 60, 0, 1, Excursion{1, 1, Beyond::High}}},
    {"runs split by an open thermocouple, which counts nowhere",
     {"590QX", 0, {35, 36, -300, 37, 20}, {}, {true, 30}, 10, false},
     {4, 32.0, 33.82695264178068, true, 30, 0, 2, Excursion{0, 2, Beyond::High}}},
    {"degrees Fahrenheit: readings compared with limits set in F, the mean in F",
     // 84.2, 87.8, 48.2 and 50.9 F against 50 .. 86 F.
     {"590QX", 1, {29, 31, 9, 10.5}, {true, 50}, {true, 86}, 60, false},
     {4, 79.5 / 4, 76.29043144675514, true, 60, 60, 2, Excursion{1, 1, Beyond::High}}},
    {"a negative low limit read as signed",
     {"590QX", 0, {-12, -5}, {true, -10}, {}, 60, false},
     {2, -8.5, -7.7032592202455135, true, 0, 60, 1, Excursion{0, 1, Beyond::Low}}},
    {"no valid reading: a 590QX thermocouple open throughout",
     {"590QX", 0, {-300, -300, -300}, {true, 0}, {true, 50}, 60, false},
     {0, std::nullopt, std::nullopt, true, 0, 0, 0, std::nullopt}},
    {"alarms disabled: no evaluation, a constant series is its own mean",
     {"590QX", 0, {25, 25, 25, 25}, {false, 30}, {false, 0}, 60, false},
     {4, 25.0, 25.0, false, 0, 0, 0, std::nullopt}},
    {"ties keep the earliest excursion; a run open at the end counts",
     {"590QX", 0, {40, 41, 20, 42, 43}, {}, {true, 30}, 60, false},
     {5, 37.2, 39.59772885696873, true, 240, 0, 2, Excursion{0, 2, Beyond::High}}},
    {"a reading on the limit is not beyond it",
     {"590QX", 0, {30, 10, 30}, {true, 10}, {true, 30}, 60, false},
     {3, 70.0 / 3, 26.74563352308519, true, 0, 0, 0, std::nullopt}},
    {"W4: readings out of the sensor's range do not count but the others are averaged",
     {"W4", 0, {-3276.8f, 21, 5000, 23}, {}, {true, 22}, 5, true},
     {2, 22.0, 22.053893760431038, true, 5, 0, 1, Excursion{3, 1, Beyond::High}}},
    {"humidity: no mean kinetic temperature",
     {"590B", 0, {50, 60}, {}, {true, 55}, 60, false},
     {2, 55.0, std::nullopt, true, 60, 0, 1, Excursion{1, 1, Beyond::High}}},
};

// In the tie case, 40, 41, 20, 42, 43 against 30 give two runs of two. The first, at index 0, is
// kept, and four readings above at 60 s make 240 s. In the Fahrenheit case the high and low
// excursions are one reading each, so the earlier high one at index 1 is the longest.
TEST(ChannelEvaluation, HandWorkedDatasets) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CDataloggerDoc doc = Build(c.series);
        // Build always names the unit after the model's first unit, so the 590B case swaps in the
        // second unit to be evaluated as humidity.
        if (std::string(c.series.model) == "590B") // its humidity channel
            doc.m_unitName[0] = FindModel(u"590B")->channels.units[1];
        // A Series with a preceding segment is evaluated in segment 1, which leaves the three
        // readings of 500 out.
        const std::uint32_t segment = c.series.secondSegment ? 1 : 0;
        const ChannelEvaluation e = EvaluateChannel(doc, segment, 0);
        const Expected& x = c.expected;
        EXPECT_EQ(e.counted, x.counted);
        ASSERT_EQ(e.average.has_value(), x.average.has_value());
        if (x.average) {
            // The tolerance allows only rounding differences from the hand-worked doubles.
            EXPECT_NEAR(*e.average, *x.average, 1e-9);
        }
        ASSERT_EQ(e.meanKinetic.has_value(), x.meanKinetic.has_value());
        if (x.meanKinetic) {
            EXPECT_NEAR(*e.meanKinetic, *x.meanKinetic, 1e-9);
        }
        ASSERT_EQ(e.alarm.has_value(), x.alarm);
        // An evaluation without alarm has no above, below or excursion figures to compare.
        if (!e.alarm)
            continue;
        EXPECT_EQ(e.alarm->SecondsAbove(), x.secondsAbove);
        EXPECT_EQ(e.alarm->SecondsBelow(), x.secondsBelow);
        EXPECT_EQ(e.alarm->excursions, x.excursions);
        EXPECT_EQ(e.alarm->longest, x.longest);
        // The longest excursion lasts its reading count times the interval, e.g. 2 × 60 = 120 s,
        // and 0 when there is none.
        EXPECT_EQ(e.alarm->LongestSeconds(), x.longest ? x.longest->count * c.series.interval : 0u);
    }
}

TEST(ChannelEvaluation, TemperatureOnlyForTemperatureUnits) {
    // A temperature unit sets the flag. The 590B's humidity unit clears it and leaves no mean
    // kinetic temperature.
    EXPECT_TRUE(EvaluateChannel(Build({"590QX", 0, {20}, {}, {}, 60, false}), 0, 0).temperature);
    CDataloggerDoc humidity = Build({"590B", 0, {50}, {}, {}, 60, false});
    humidity.m_unitName[0] = FindModel(u"590B")->channels.units[1];
    const ChannelEvaluation e = EvaluateChannel(humidity, 0, 0);
    EXPECT_FALSE(e.temperature);
    EXPECT_FALSE(e.meanKinetic.has_value());
    // Nothing to evaluate beyond the dataset.
    EXPECT_EQ(EvaluateChannel(humidity, 1, 0).counted, 0u);
    EXPECT_EQ(EvaluateChannel(humidity, 0, 3).counted, 0u);
}

// Each row feeds readings in kelvin to MeanKineticTemperature with a given activation energy over
// R. Kelvin() yields the mean or nothing. The 2, 8 and 25 °C row gives 17.02 °C, above their
// arithmetic mean of 11.67 °C, because warm readings weigh more.
TEST(MeanKineticTemperature, TheFormulaOnNumbers) {
    struct Row {
        const char* name;
        std::vector<double> kelvin;
        double activationOverR;
        std::optional<double> expected;
    };
    const Row rows[] = {
        {"one reading is itself", {298.15}, kDefaultActivationOverR, 298.15},
        {"2, 8 and 25 C",
         {275.15, 281.15, 298.15},
         kDefaultActivationOverR,
         17.016338583705704 + kCelsiusZero},
        {"an activation energy of 90 kJ/mol",
         {293.15, 303.15},
         ActivationOverR(90),
         26.359502276701903 + kCelsiusZero},
        // exp(-10000 / 10) underflows a double; the sum is kept relative to its largest term.
        {"readings near absolute zero do not underflow",
         {10, 10, 10},
         kDefaultActivationOverR,
         10.0},
        {"no reading", {}, kDefaultActivationOverR, std::nullopt},
        {"a reading at or below absolute zero has no mean",
         {290, 0},
         kDefaultActivationOverR,
         std::nullopt},
    };
    for (const Row& r : rows) {
        MeanKineticTemperature m(r.activationOverR);
        for (double k : r.kelvin)
            m.Add(k);
        // Kelvin() is empty with no reading, and with a reading at or below 0 K even when a valid
        // 290 K is also present.
        ASSERT_EQ(m.Kelvin().has_value(), r.expected.has_value()) << r.name;
        if (r.expected) {
            EXPECT_NEAR(*m.Kelvin(), *r.expected, 1e-9) << r.name;
        }
    }
    // The usual 83.144 kJ/mol is the 10000 K taken when none is given.
    EXPECT_NEAR(ActivationOverR(83.144), 10000, 0.1);
}

// Each Add gives one reading's side of the limits. A run on one side is one excursion, and an
// inside reading or a change of side ends it.
TEST(ExcursionCounter, Runs) {
    // H above the high limit, L below the low one, '.' inside, '-' a reading that does not
    // count.
    struct Row {
        const char* readings;
        std::uint64_t above, below, excursions;
        std::optional<Excursion> longest;
    };
    const Row rows[] = {
        {"", 0, 0, 0, std::nullopt},
        {"...", 0, 0, 0, std::nullopt},
        {".H.", 1, 0, 1, Excursion{1, 1, Beyond::High}},
        {"HH-HHH", 5, 0, 2, Excursion{3, 3, Beyond::High}},
        {"HHLL.L", 2, 3, 3, Excursion{0, 2, Beyond::High}},
        {"L.LLL", 0, 4, 2, Excursion{2, 3, Beyond::Low}},
        {"HH.LL", 2, 2, 2, Excursion{0, 2, Beyond::High}},
    };
    for (const Row& r : rows) {
        ExcursionCounter counter;
        for (const char* p = r.readings; *p; ++p)
            counter.Add(*p == 'H' ? Beyond::High : *p == 'L' ? Beyond::Low : Beyond::None);
        EXPECT_EQ(counter.ReadingsAbove(), r.above) << r.readings;
        EXPECT_EQ(counter.ReadingsBelow(), r.below) << r.readings;
        EXPECT_EQ(counter.Excursions(), r.excursions) << r.readings;
        // Going straight from H to L starts a new excursion, so HHLL.L has three. Of its tied runs
        // of two, the first, at index 0, is the longest.
        EXPECT_EQ(counter.Longest(), r.longest) << r.readings;
    }
}

TEST(ReportTexts, DurationsAndTheChannelColumn) {
    EXPECT_EQ(DurationText(0), "0:00:00");
    EXPECT_EQ(DurationText(59), "0:00:59");
    EXPECT_EQ(DurationText(3600), "1:00:00");
    // Hours are not folded into days: 90061 s is 25 h, 1 min and 1 s.
    EXPECT_EQ(DurationText(90061), "25:01:01");

    // Two readings above 30 from 23:59 (the second and third of the segment starting at
    // 23:58), so the excursion ends a minute after its last reading, on the next day.
    const Series s{"590QX", 0, {20, 31, 32, 20}, {false, 10}, {true, 30}, 60, false};
    CDataloggerDoc doc = Build(s);
    // Maximum 32 at index 2 and minimum 20 at index 0. The maximum's time is 23:58 + 2 × 60 s =
    // 00:00 on the next day.
    doc.m_segments[0].channels[0].extremes = Extremes{32, 2, 20, 0};
    const ReportChannelTexts t = MakeReportChannelTexts(doc, 0, 0, EvaluateChannel(doc, 0, 0));
    const QString degC = QString::fromUtf16(u"\u00B0C");
    EXPECT_EQ(t.unit, degC);
    EXPECT_EQ(t.maximum, "32.00" + degC);
    EXPECT_EQ(t.maximumTime, "26-03-29 00:00:00");
    EXPECT_EQ(t.minimumTime, "26-03-28 23:58:00");
    // The average is 103 / 4 = 25.75, with all four readings counted.
    EXPECT_EQ(t.average, "25.75" + degC);
    EXPECT_EQ(t.highAlarm, "30.0 " + degC);
    // The low alarm is off, which also leaves the time below empty.
    EXPECT_EQ(t.lowAlarm, "Off");
    EXPECT_EQ(t.timeAbove, "0:02:00");
    EXPECT_EQ(t.timeBelow, "");
    EXPECT_EQ(t.excursions, "1");
    EXPECT_EQ(t.longest, "0:02:00");
    EXPECT_EQ(t.longestStart, "26-03-28 23:59:00");
    EXPECT_EQ(t.longestEnd, "26-03-29 00:01:00");
    EXPECT_EQ(t.result, "Outside limits");
    EXPECT_FALSE(t.meanKinetic.isEmpty());

    // No reading counts: nothing is vouched for.
    CDataloggerDoc open = Build({"590QX", 0, {-300, -300}, {}, {true, 30}, 60, false});
    // Empties the stored extremes, as for a channel that never read a valid value. The -300
    // readings do not count either.
    open.m_segments[0].channels[0] = {};
    const ReportChannelTexts none = MakeReportChannelTexts(open, 0, 0, EvaluateChannel(open, 0, 0));
    EXPECT_EQ(none.maximum, "----");
    EXPECT_EQ(none.average, "----");
    EXPECT_EQ(none.meanKinetic, "----");
    EXPECT_EQ(none.excursions, "0");
    EXPECT_EQ(none.longest, "");
    EXPECT_EQ(none.result, "No valid reading");
}

} // namespace
} // namespace qdl

// The exports format values and times without the general (slow) formatters; these tests
// pin the fast forms to FormatValue and SampleTimeText.
#include "sampleclock.h"
#include "sampledoc.h"
#include "statistictexts.h"
#include "valuetext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace qdl::testing {
namespace {

// ValueText::Format must give exactly the text doc.FormatValue gives for each model, resolution,
// unit and value listed here. Read must report a number only when that text is not a marker and
// the converted value is finite.
TEST(ValueText, MatchesFormatValueForEveryModelAndUnit) {
    // The picks sit on rounding midpoints (0.005, 0.015, 2.675, 0.125) and on both sides of the
    // display limits (-299.9/-300, -999.9/-1000, 4999.9/5000, 4000/4000.5). They also cover the
    // extremes 3.4e38, infinity and NaN, and -0.0 checks that a negative zero formats like the
    // slow path.
    const double specials[] = {0.125,
                               -0.125,
                               0.625,
                               -2.375,
                               1e15 + 0.125,
                               -0.001,
                               0.0,
                               -0.0,
                               0.005,
                               0.015,
                               -0.005,
                               2.675,
                               1000.0,
                               1000.01,
                               2500.0,
                               4000.0,
                               4000.5,
                               400.0,
                               430.4,
                               4304.1,
                               4999.9,
                               5000.0,
                               -299.9,
                               -300.0,
                               -999.9,
                               -1000.0,
                               -3276.8,
                               1e9,
                               -1e9,
                               3.4e38,
                               std::numeric_limits<double>::infinity(),
                               std::nan("")};
    std::vector<double> values(std::begin(specials), std::end(specials));
    // The sweep adds 1143 values, from -2000 * 0.37 = -740 up to 5994 * 0.37 = 2217.78 in steps of
    // 2.59. Most products of 0.37 are not exact in binary, so ordinary fractions get rounded too.
    for (int i = -2000; i < 6000; i += 7)
        values.push_back(i * 0.37);
    // The PHOTOPROBE_1 rows set four resolutions, because m_resolution changes where that model's
    // limit falls. Every other row uses resolution 1.
    const struct {
        const char* instrument;
        float resolution;
    } models[] = {{"K63_1", 1},
                  {"W4_1", 1},
                  {"W2_1", 1},
                  {"590QX_1", 1},
                  {"PHOTOPROBE_1", 0.1f},
                  {"PHOTOPROBE_1", 1},
                  {"PHOTOPROBE_1", 10},
                  {"PHOTOPROBE_1", 100},
                  {"X_1", 1}};
    // The empty last entry checks formatting with no unit name.
    const char16_t* units[] = {u"\u00B0C", u"\u00B0F", u"K", u"Lux", u"FC", u"%RH", u""};
    for (const auto& m : models) {
        CDataloggerDoc doc = MakeDoc(QString::fromLatin1(m.instrument), 1, {{1, 1}});
        doc.m_resolution = m.resolution;
        for (const char16_t* unit : units) {
            // The same string is both stored in the document and passed to FormatValue, so both
            // paths format for one unit.
            doc.m_unitName[0][0] = QString::fromUtf16(unit);
            // Rebuilt for each unit, after m_resolution and the unit name have been set on doc.
            const ValueText fast(doc, 0);
            for (double v : values) {
                char out[ValueText::kMaxLength];
                // Format returns the count of characters written, and the text is read back with
                // that length, not as a NUL-terminated string.
                const std::size_t n = fast.Format(v, out);
                const QString expected = doc.FormatValue(v, doc.m_unitName[0][0]);
                ASSERT_EQ(QString::fromLatin1(out, static_cast<qsizetype>(n)).toStdString(),
                          expected.toStdString())
                    << m.instrument << " " << m.resolution << " " << v;
                // A number that is not finite is no reading either, whatever its text.
                const bool marker = expected == u"----" || expected == u"OL" ||
                                    !std::isfinite(doc.ConvertUnit(v, doc.m_unitName[0][0]));
                // Infinity makes ConvertUnit non-finite, so it counts as a marker whatever text
                // FormatValue gives it.
                ASSERT_EQ(fast.Read(v).Number().has_value(), !marker) << v;
            }
        }
    }
}

// The first block {5, 10} comes before the timed one, so sample n of the clock's block 1 is sample
// 5 + n of the whole document.
TEST(SampleClock, MatchesSampleTimesAcrossDaylightSavingChanges) {
    // Berlin: 2015-03-29 02:00 -> 03:00, 2015-10-25 03:00 -> 02:00.
    const std::uint32_t intervals[] = {1, 7, 60, 900, 1800, 3600, 86400};
    // Within an hour of the changes, on a time that does not exist and on one that exists twice.
    const DateTime starts[] = {{2015, 3, 29, 1, 30, 0},
                               {2015, 10, 25, 2, 0, 0},
                               {2015, 3, 29, 2, 30, 0},
                               {2015, 10, 25, 2, 30, 0},
                               {2015, 12, 31, 23, 0, 0}};
    for (std::uint32_t interval : intervals) {
        for (const DateTime& start : starts) {
            // With 4000 samples a 1 s interval covers about 67 minutes, so each start within an
            // hour of a change crosses it. With 200 samples a 60 s interval covers 200 minutes.
            const std::uint32_t count = interval < 60 ? 4000 : 200;
            const CDataloggerDoc doc =
                MakeDoc(QStringLiteral("W4_1"), 1, {{5, 10}, {count, interval, start}});
            SampleClock clock(doc, 1);
            for (std::uint32_t n = 0; n < count; ++n) {
                const DateTime fast = clock.At(n);
                ASSERT_EQ(fast, SampleDateTime(doc, 5 + n)) << interval << " " << n;
                char text[32];
                // Each of the four time formats written from the fast time must match
                // FormatDateTime.
                for (int format = 0; format < 4; ++format)
                    ASSERT_EQ(QString::fromLatin1(
                                  text, static_cast<qsizetype>(WriteTimeText(fast, format, text))),
                              FormatDateTime(fast, format));
            }
        }
    }
}

// The indices run far past the block's 3 samples, up to 2^40, and must return without overflow or
// crash. Only At(0) is compared with the slow path.
TEST(SampleClock, AStartTheCalendarCannotHoldIsKeptAsTheSlowPathKeepsIt) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_1"), 1, {{3, 0xFFFFFFFF}});
    SampleClock clock(doc, 0);
    for (std::uint64_t n : {0ull, 2ull, 1ull << 40})
        (void)clock.At(n); // no overflow, no crash
    EXPECT_EQ(clock.At(0), SampleDateTime(doc, 0));
}

} // namespace
} // namespace qdl::testing

/*
 * Checks ValueText::Read and Format at the edges of each display rule. Each case builds a document
 * for one model, resolution and unit, then checks the reading's state, that a number exists only
 * when valid, that the number equals ConvertUnit on the unit in use, and that fast and slow text
 * agree. A second test checks that WordsOf returns each state's own row of kReadingWords, and pins
 * its words.
 */
#include "readingstate.h"
#include "valuetext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace qdl {
namespace {

// base is the value in the model's base unit. unitIndex picks which of the model's units is in
// use, and resolution goes to m_resolution, which scales the overload limit.
struct StateCase {
    const char* instrument;
    int unitIndex;
    float resolution;
    double base;
    ReadingState state;
};

constexpr auto kValid = ReadingState::Valid;
constexpr auto kOverload = ReadingState::Overload;
constexpr auto kInvalid = ReadingState::Invalid;
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Each display rule at its limits, in each unit that moves a limit.
const StateCase kStates[] = {
    {"K63_1", 0, 1, -1e6, kValid},
    {"K63_1", 0, 1, kNan, kInvalid},
    {"K63_1", 0, 1, -kInf, kInvalid},
    {"W4_1", 0, 1, -1000, kInvalid},
    {"W4_1", 0, 1, -999.9, kValid},
    {"W4_1", 0, 1, 4999.9, kValid},
    {"W4_1", 0, 1, 5000, kInvalid},
    {"W4_1", 1, 1, 5000, kInvalid}, // in °F too: the limit is on the base value
    {"W4_1", 2, 1, 4999.9, kValid}, // in K
    {"590QX_1", 0, 1, -300, kInvalid},
    {"590QX_1", 0, 1, -299.9, kValid},
    {"590QX_1", 1, 1, -300, kInvalid},
    {"590QX_1", 0, 1, 6000, kValid}, // no upper limit on this family
    {"PHOTOPROBE_1", 0, 1, 4000, kValid},
    {"PHOTOPROBE_1", 0, 1, 4001, kOverload},
    {"PHOTOPROBE_1", 0, 10, 40000, kValid},
    {"PHOTOPROBE_1", 0, 10, 40010, kOverload},
    {"PHOTOPROBE_1", 1, 1, 4314, kValid},    // 400 FC
    {"PHOTOPROBE_1", 1, 1, 4315, kOverload}, // 401 FC
    {"590B_1", 0, 1, -300, kValid},
};

// Every unit name of channel 0 is copied from the model's table, so that UnitInUse(0) resolves the
// selected index to a real name.
CDataloggerDoc Doc(const StateCase& c) {
    CDataloggerDoc d;
    d.SetInstrument(QString::fromLatin1(c.instrument));
    d.m_resolution = c.resolution;
    const ModelInfo* model = d.Model();
    for (int u = 0; u < kRecordUnits; ++u)
        d.m_unitName[0][u] = model->channels.units[0][u];
    d.m_unitIndex[0] = static_cast<std::uint8_t>(c.unitIndex);
    return d;
}

TEST(Reading, StateAtTheDisplayLimits) {
    for (const StateCase& c : kStates) {
        const CDataloggerDoc doc = Doc(c);
        SCOPED_TRACE(std::string(c.instrument) + " unit " + std::to_string(c.unitIndex) + " " +
                     std::to_string(c.base));
        const ValueText reader(doc, 0);
        const Reading r = reader.Read(c.base);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.Number().has_value(), c.state == kValid);
        // NaN never equals itself, so the base is compared only for other inputs.
        if (!std::isnan(c.base)) {
            EXPECT_EQ(r.base, c.base);
        }
        if (c.state == kValid) {
            // A valid reading's number is the base converted to the unit in use, e.g. 4314 shown
            // in FC as 400.
            EXPECT_EQ(*r.Number(), doc.ConvertUnit(c.base, doc.UnitInUse(0)));
        }
        // The text says what the state says, the same in both formatters.
        char text[ValueText::kMaxLength];
        const QString fast =
            QString::fromLatin1(text, static_cast<qsizetype>(reader.Format(c.base, text)));
        EXPECT_EQ(fast, doc.FormatValue(c.base, doc.UnitInUse(0)));
        // Infinite and NaN bases are only held to FormatValue's text, not to the state's shown
        // word.
        if (c.state != kValid && std::isfinite(c.base)) {
            EXPECT_EQ(fast, QString::fromLatin1(WordsOf(c.state).shown));
        }
    }
}

TEST(Reading, WordsTableIsInStateOrder) {
    // WordsOf must return the table's own row for each state, not an equal copy, so rows must
    // appear in state order.
    for (const ReadingWords& w : kReadingWords)
        EXPECT_EQ(&WordsOf(w.state), &w);
    EXPECT_STREQ(WordsOf(kOverload).shown, "OL");
    EXPECT_STREQ(WordsOf(kInvalid).shown, "----");
    EXPECT_STREQ(WordsOf(kValid).name, "valid");
    EXPECT_STREQ(WordsOf(kOverload).name, "overload");
    EXPECT_STREQ(WordsOf(kInvalid).name, "invalid");
}

} // namespace
} // namespace qdl

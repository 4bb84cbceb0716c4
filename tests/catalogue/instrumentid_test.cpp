#include "instrumentid.h"

#include <gtest/gtest.h>
#include <optional>

namespace qdl {
namespace {

struct IdCase {
    const char16_t* name;
    std::optional<const char16_t*> model;
    const char16_t* serial;
};

// Split at the first "_" only; without one the name is all serial and names no model.
const IdCase kIds[] = {
    {u"590B_00123", u"590B", u"00123"},
    {u"W4_a_b", u"W4", u"a_b"},
    {u"_00123", u"", u"00123"},
    {u"K63_", u"K63", u""},
    {u"__", u"", u"_"},
    {u"K63", std::nullopt, u"K63"},
    {u"", std::nullopt, u""},
    {u"\u00C4rger_\u00B0C\u20AC", u"\u00C4rger", u"\u00B0C\u20AC"},
};

TEST(InstrumentId, ParsesAndFormatsAgain) {
    for (const IdCase& c : kIds) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        const InstrumentId id = InstrumentId::Parse(name);
        ASSERT_EQ(id.model.has_value(), c.model.has_value());
        if (c.model) {
            EXPECT_EQ(*id.model, QString::fromUtf16(*c.model));
        }
        EXPECT_EQ(id.serial, QString::fromUtf16(c.serial));
        EXPECT_EQ(id.ModelText(), c.model ? QString::fromUtf16(*c.model) : QString());
        EXPECT_EQ(id.Name(), name);
    }
}

TEST(InstrumentId, FindsTheModelOnlyInItsModelPart) {
    EXPECT_EQ(InstrumentId::Parse(u"590QX_7").Model(), FindModel(u"590QX"));
    EXPECT_NE(InstrumentId::Parse(u"590QX_7").Model(), nullptr);
    // A bare model code is a serial number here: its model comes from elsewhere.
    EXPECT_EQ(InstrumentId::Parse(u"590QX").Model(), nullptr);
    EXPECT_EQ(InstrumentId::Parse(u"590qx_7").Model(), nullptr); // codes are case-sensitive
    EXPECT_EQ(InstrumentId::Parse(u"_590QX").Model(), nullptr);
}

} // namespace
} // namespace qdl

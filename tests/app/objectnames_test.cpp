// The object-name tables' check, which runs when the program is built: a name or id that
// repeats in a table, an empty name, or a name another table of the same window uses is
// refused; tables of one window may share numbers.
#include "ids.h"

namespace qdl::ids {
namespace {

constexpr auto kNamesTwoButtons = std::to_array<NamedId>({{1, "okButton"}, {2, "cancelButton"}});
constexpr auto kNamesRepeated = std::to_array<NamedId>({{1, "okButton"}, {2, "okButton"}});
constexpr auto kNamesSameId = std::to_array<NamedId>({{1, "okButton"}, {1, "cancelButton"}});
constexpr auto kNamesEmpty = std::to_array<NamedId>({{1, "okButton"}, {2, ""}});
constexpr auto kNamesPrefix = std::to_array<NamedId>({{3, "okButtons"}, {4, "ok"}});
constexpr auto kNamesOtherTable = std::to_array<NamedId>({{1, "mainMenu"}});
constexpr auto kNamesClash = std::to_array<NamedId>({{7, "cancelButton"}});

static_assert(naming::Distinct(kNamesTwoButtons));
static_assert(!naming::Distinct(kNamesRepeated));
static_assert(!naming::Distinct(kNamesSameId));
static_assert(!naming::Distinct(kNamesEmpty));
static_assert(naming::Distinct(kNamesTwoButtons, kNamesPrefix, kNamesOtherTable));
static_assert(!naming::Distinct(kNamesTwoButtons, kNamesClash));
static_assert(!naming::Distinct(kNamesOtherTable, kNamesTwoButtons, kNamesClash));

static_assert(naming::NameIn(kNamesTwoButtons, 2) == kNamesTwoButtons[1].name);
static_assert(naming::NameIn(kNamesTwoButtons, 3) == nullptr);
static_assert(Named<kNamesTwoButtons>(1).id == 1);

} // namespace
} // namespace qdl::ids

// One table of name-check cases, run against the product's byte checks and
// against the literal reading of the rules.
#include <gtest/gtest.h>

#include <optional>

#include "tests/reference/literal.h"
#include "tests/reference/text_pipeline.h"
#include "tests/support/byte_stages.h"
#include "tests/support/row_name.h"

namespace rumitaku {
namespace {

using Names = std::vector<std::u16string>;

struct ConflictRow {
  const char* name;
  std::u16string text;
  Names targets;
  Names subroutines;
  bool replaceSubroutines;
  std::u16string_view expected;  // empty: no conflict
};

const ConflictRow kConflictRows[] = {
    {"DistinctNames", u"A B S", {u"A", u"B"}, {u"S"}, false, u""},
    {"TargetTwice",
     u"A",
     {u"A", u"A"},
     {},
     false,
     u"条件イベント名「A」が複数あるため、正しく置き換えられません。作業を中止します。"},
    {"TargetAlsoAKeptSubroutine",
     u"A",
     {u"A"},
     {u"A"},
     false,
     u"条件イベント名「A」が複数あるため、正しく置き換えられません。作業を中止します。"},
    {"ReplacedSubroutineIsListedOnceOnly", u"S", {u"S"}, {u"S"}, true, u""},
    {"EmptyNamesTwiceAreHarmless", u"A", {u"", u"", u"A"}, {}, false, u""},
    {"TargetInsideALongerTarget",
     u"E1 E10",
     {u"E1", u"E10"},
     {},
     false,
     u"条件イベント名「E1」が「E10」の一部と重なるため、正しく置き換えられません。作業を中止します"
     u"。"},
    {"TargetInsideASubroutine",
     u"E1 SubE1",
     {u"E1"},
     {u"SubE1"},
     false,
     u"条件イベント名「E1」が「SubE1」の一部と重なるため、正しく置き換えられません。作業を中止しま"
     u"す。"},
    {"LongerNameAbsentFromTheText", u"E1 E\t10", {u"E1", u"E10"}, {}, false, u""},
    {"CircleOfIdentifiersIsFine", u"CE_0002 CE_0001", {u"CE_0002", u"CE_0001"}, {}, false, u""},
    {"DuplicateReportedBeforeOverlap",
     u"E1 E10",
     {u"E1", u"E10", u"E10"},
     {},
     false,
     u"条件イベント名「E10」が複数あるため、正しく置き換えられません。作業を中止します。"},
};

// A name check: the warning, or nullopt.
struct NameChecker {
  const char* name;
  std::optional<std::u16string> (*check)(std::u16string_view text, const EventLists& lists,
                                         bool replaceSubroutines);
};

std::optional<std::u16string> literalWarning(std::u16string_view text, const EventLists& lists,
                                             bool replaceSubroutines) {
  const auto conflict = reference::literalNameConflict(text, lists, replaceSubroutines);
  if (!conflict) return std::nullopt;
  return reference::warningOf(*conflict);
}

const NameChecker kNameCheckers[] = {{"Bytes", test::nameConflictWithBytes},
                                     {"Literal", literalWarning}};

class NameConflictTest : public ::testing::TestWithParam<std::tuple<NameChecker, ConflictRow>> {};

TEST_P(NameConflictTest, FindsNamesThatCannotBeRenamedFaithfully) {
  const auto& [checker, row] = GetParam();
  const auto conflict =
      checker.check(row.text, {row.targets, row.subroutines}, row.replaceSubroutines);
  EXPECT_EQ(conflict.value_or(u""), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, NameConflictTest,
                         ::testing::Combine(::testing::ValuesIn(kNameCheckers),
                                            ::testing::ValuesIn(kConflictRows)),
                         test::ImplementationAndRowName());

TEST(LeftoverMarkers, OnlyMoreMarkersThanBeforeIsAConflict) {
  EXPECT_FALSE(reference::findLeftoverMarkers(1, u"x■▲●y").has_value());
  EXPECT_TRUE(reference::findLeftoverMarkers(0, u"x■▲●y").has_value());
  EXPECT_FALSE(reference::findLeftoverMarkers(0, u"■▲ ●").has_value());
}

}  // namespace
}  // namespace rumitaku

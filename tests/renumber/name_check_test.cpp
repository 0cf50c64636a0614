// One table of name-check cases, run against the product's byte checks and
// against the literal reading of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "renumber/bytes/char_walk.h"
#include "renumber/bytes/name_check_bytes.h"
#include "renumber/text/name_automaton.h"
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

// An overlap counts only if the longer name occurs in the text: E1 and E10 conflict in the text E1
// E10, but not where a tab splits E10. Empty names may repeat, and with the flag set a subroutine
// may stand in both lists. Where a duplicate and an overlap come together, as in the last row, the
// duplicate is reported.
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

// Gives the literal check the signature of NameChecker: the conflict it finds is turned into the
// warning's text, so both checkers can be compared with the same expected strings.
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
  // No conflict becomes an empty text, which is how the rows write it.
  EXPECT_EQ(conflict.value_or(u""), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, NameConflictTest,
                         ::testing::Combine(::testing::ValuesIn(kNameCheckers),
                                            ::testing::ValuesIn(kConflictRows)),
                         test::ImplementationAndRowName());

// The first argument is the number of markers there were before. One marker is accepted if there
// was one already and is a conflict if there was none; a space between its characters means that
// it is no marker at all.
TEST(LeftoverMarkers, OnlyMoreMarkersThanBeforeIsAConflict) {
  EXPECT_FALSE(reference::findLeftoverMarkers(1, u"x■▲●y").has_value());
  EXPECT_TRUE(reference::findLeftoverMarkers(0, u"x■▲●y").has_value());
  EXPECT_FALSE(reference::findLeftoverMarkers(0, u"■▲ ●").has_value());
}

// Whether the automaton of the names finds one inside another, the rule the
// byte checks decide by looking names up in each other where it is cheaper.
bool automatonFindsNameInside(const bytes::ByteEventLists& lists) {
  std::vector<std::u16string> codes;
  for (const std::string& name : lists.targets) codes.push_back(bytes::codesOf(name));
  for (const std::string& name : lists.subroutines) codes.push_back(bytes::codesOf(name));
  // The views are taken only after both loops have filled codes, since a growing vector moves its
  // strings and could leave earlier views dangling. codes then outlives the automaton, which is
  // gone when the return statement ends.
  return NameAutomaton(std::vector<std::u16string_view>(codes.begin(), codes.end()))
      .hasNameInsideName();
}

// Compares namesApart with the opposite of the automaton's answer, for lists without duplicates;
// lists that name something twice are passed over.
void expectApartAsTheAutomaton(const bytes::ByteEventLists& lists, const std::string& what) {
  std::vector<std::string> names = lists.targets;
  names.insert(names.end(), lists.subroutines.begin(), lists.subroutines.end());
  // Two empty names are no duplicate, so they must not make the list be passed over. Only this
  // copy loses them; both checks still get the full lists.
  std::erase(names, "");
  // Sorting brings equal names side by side, where adjacent_find sees them.
  std::sort(names.begin(), names.end());
  if (std::adjacent_find(names.begin(), names.end()) != names.end()) return;  // a duplicate
  const bytes::NameCheck check = bytes::checkNames("", lists, false);
  EXPECT_EQ(check.namesApart, !automatonFindsNameInside(lists)) << what;
}

TEST(NamesApart, AsTheAutomatonOnRandomNames) {
  // Characters that begin and hold each other often: ASCII, and pairs whose
  // trail bytes are ASCII letters or a lead.
  const std::vector<std::string> chars{"a",        "b",        "E",       "\x95\x5c",
                                       "\x81\x40", "\x88\x81", "\x81\x88"};
  // A fixed seed gives the same names on each run, so a round number in a failure can be
  // reproduced.
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    bytes::ByteEventLists lists;
    const std::size_t count = 1 + random() % 8;
    for (std::size_t n = 0; n < count; ++n) {
      std::string name;
      // Builds zero to four characters; the test comes before the decrement, so the unsigned
      // counter ends the loop at zero. Bytes can match where characters do not: 0x81 0x88 twice
      // holds 0x88 0x81 from its second byte on, though that character is not in the name.
      for (std::size_t c = random() % 5; c-- > 0;) name += chars[random() % chars.size()];
      (random() % 4 == 0 ? lists.subroutines : lists.targets).push_back(name);
    }
    expectApartAsTheAutomaton(lists, "round " + std::to_string(round));
  }
}

TEST(NamesApart, AsTheAutomatonWhereLookingUpWouldCostTooMuch) {
  // Each name begins with the same pair again and again, and its lengths are
  // all different: the look-ups outgrow what the automaton costs.
  bytes::ByteEventLists lists;
  for (int k = 1; k <= 300; ++k) {
    std::string name;
    for (int i = 0; i < k; ++i) name += "ab";
    // The two letters after Q spell k in base 20, so they differ for each name and no name lies
    // inside another. For k = 1 the name is abQCD, for k = 300 it is 300 times ab and then QRC.
    lists.targets.push_back(name + "Q" + char('C' + k / 20) + char('C' + k % 20));
  }
  expectApartAsTheAutomaton(lists, "apart");
  // Becomes xabQCD with the next line, which ends in the first name, abQCD.
  lists.targets.push_back("abQCD");
  lists.targets.back().insert(0, "x");
  // Lies inside both abQCD and xabQCD, so the names are no longer apart and both checks have to
  // say so.
  lists.targets.push_back("bQCD");
  expectApartAsTheAutomaton(lists, "a suffix of the first");
}

}  // namespace
}  // namespace rumitaku

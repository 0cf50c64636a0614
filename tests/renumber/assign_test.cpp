// One table of assignment cases, run against the UTF-16 one-pass and the
// literal assignments of the references (the product's, on the bytes, runs
// the same cases through the pipeline table); the plan and the identifiers
// on the core's numbering.
#include <gtest/gtest.h>

#include "tests/reference/assign_literal.h"
#include "tests/reference/assign_one_pass.h"
#include "tests/reference/assign_result.h"

#include "tests/support/row_name.h"

#include <random>

#include "tests/reference/failure.h"
#include "tests/reference/numbering_literal.h"

namespace rumitaku {
namespace {

using Names = std::vector<std::u16string>;

// Stays in an expected text where a name was wrapped twice, or where a wrapped longer name was
// broken by a shorter one.
const std::u16string kM(kMarker);

struct AssignRow {
  const char* name;
  std::u16string text;
  Names targets;
  Names subroutines;
  int start;
  bool replaceSubroutines;
  std::u16string expected;
};

// The expected texts are what comes out when each target, in list order, is first wrapped in kM
// and the wrapped names are then replaced in the same order. In LongerNameFirst, E10 is wrapped
// and then E1 is wrapped again inside it, so the wrapped E10 is no longer found: CE_0001 goes
// unused and kM CE_00020 kM is left. A name listed twice keeps its outer markers for the same
// reason. The empty name still takes CE_0000, which leaves CE_0001 for A.
const AssignRow kAssignRows[] = {
    {"FromZero", u"A B", {u"A", u"B"}, {}, 0, false, u"CE_0000 CE_0001"},
    {"SkipsIdentifiersOfKeptSubroutines",
     u"E1 E2 CE_0001 CE_0002",
     {u"E1", u"E2"},
     {u"CE_0001", u"CE_0002"},
     1,
     false,
     u"CE_0003 CE_0004 CE_0001 CE_0002"},
    {"SubroutinesTakeTheirPlacesWithTheFlag",
     u"E1 CE_0001 E2 CE_0002",
     {u"E1", u"CE_0001", u"E2", u"CE_0002"},
     {u"CE_0001", u"CE_0002"},
     1,
     true,
     u"CE_0001 CE_0002 CE_0003 CE_0004"},
    {"RenamingInACircle",
     u"CE_0002 CE_0001",
     {u"CE_0002", u"CE_0001"},
     {},
     1,
     false,
     u"CE_0001 CE_0002"},
    {"NameInsideLongerName", u"E1 E10", {u"E1", u"E10"}, {}, 1, false, u"CE_0001 CE_00010"},
    {"LongerNameFirst",
     u"E1 E10",
     {u"E10", u"E1"},
     {},
     1,
     false,
     u"CE_0002 " + kM + u"CE_00020" + kM},
    {"NameListedTwiceSpendsANumber", u"A", {u"A", u"A"}, {}, 1, false, kM + u"CE_0001" + kM},
    {"NoTargets", u"A B", {}, {u"S"}, 5, false, u"A B"},
    {"EmptyNameChangesNothing", u"A", {u"", u"A"}, {}, 0, false, u"CE_0001"},
    {"ReplacesAcrossLines",
     u"E\u0001x E\u0001E",
     {u"E"},
     {},
     42,
     false,
     u"CE_0042\u0001x CE_0042\u0001CE_0042"},
    {"LastFreeNumber", u"A", {u"A"}, {}, 9999, false, u"CE_9999"},
};

struct Assigner {
  const char* name;
  AssignResult (*assign)(ScenarioText text, const EventLists& lists, int startNumber,
                         bool replaceSubroutines);
};

const Assigner kAssigners[] = {{"OnePass", assignIdsOnePass}, {"Literal", assignIds}};

// Combine pairs each of the two assigners with each of the 11 rows, which makes 22 tests.
class AssignTest : public ::testing::TestWithParam<std::tuple<Assigner, AssignRow>> {};

TEST_P(AssignTest, RewritesEveryOccurrence) {
  const auto& [assigner, row] = GetParam();
  const AssignResult result =
      assigner.assign(row.text, {row.targets, row.subroutines}, row.start, row.replaceSubroutines);
  ASSERT_FALSE(result.limitExceeded);
  EXPECT_EQ(result.text, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, AssignTest,
                         ::testing::Combine(::testing::ValuesIn(kAssigners),
                                            ::testing::ValuesIn(kAssignRows)),
                         test::ImplementationAndRowName());

class AssignerTest : public ::testing::TestWithParam<Assigner> {};

// 9999 is the last number that may be given out. With start 9999, A takes it and B finds none; a
// kept CE_9999 takes it from A as well; with the flag set that subroutine reserves nothing, so A
// gets it.
TEST_P(AssignerTest, PassingTheLastNumberGivesUpTheWholeRewrite) {
  const auto assign = GetParam().assign;
  EXPECT_TRUE(assign(u"A B", {{u"A", u"B"}, {}}, 9999, false).limitExceeded);
  EXPECT_TRUE(assign(u"A", {{u"A"}, {u"CE_9999"}}, 9999, false).limitExceeded);
  EXPECT_FALSE(assign(u"A", {{u"A"}, {u"CE_9999"}}, 9999, true).limitExceeded);
}

TEST_P(AssignerTest, OverflowingSixteenBitsIsAFailure) {
  Names subroutines;
  // Takes every number from 9999 to 32767, so the search for a free one must step to 32768, which
  // a signed 16-bit integer cannot hold. That has to surface as an exception, not as
  // limitExceeded.
  for (int n = 9999; n <= 32767; ++n) subroutines.push_back(formatId(n));
  EXPECT_THROW(GetParam().assign(u"A", {{u"A"}, subroutines}, 9999, false), std::exception);
}

INSTANTIATE_TEST_SUITE_P(Assigners, AssignerTest, ::testing::ValuesIn(kAssigners), test::RowName());

TEST(AssignPlan, PairsEachTargetWithItsIdentifierInOrder) {
  // CE_0001 belongs to a kept subroutine, so numbering from 1 gives E1 the number 2 and E2 the
  // number 3.
  const auto plan = planIds({{u"E1", u"E2"}, {u"CE_0001"}}, 1, false);
  ASSERT_TRUE(plan.has_value());
  ASSERT_EQ(plan->size(), 2u);
  EXPECT_EQ((*plan)[0].oldName, u"E1");
  EXPECT_EQ((*plan)[0].newId, u"CE_0002");
  EXPECT_EQ((*plan)[1].newId, u"CE_0003");
}

// Four digits are a minimum width, not a cut: 10000 is still spelled in full, so the limit of 9999
// is kept by the numbering and not by this function.
TEST(FormatId, PadsToFourDigitsAndKeepsMore) {
  EXPECT_EQ(formatId(7), u"CE_0007");
  EXPECT_EQ(formatId(42), u"CE_0042");
  EXPECT_EQ(formatId(9999), u"CE_9999");
  EXPECT_EQ(formatId(10000), u"CE_10000");
}

// The core's numbering against its literal reading, on subroutines named as
// identifiers and nearly so (CE_1, CE_00001, ce_0001 ...) around the start.
TEST(AssignPlan, AgreesWithTheLiteralNumberingOnRandomLists) {
  // Put before the digits of a number: CE_000 and 7 make the real identifier CE_0007, while
  // CE_0000 and 7 make CE_00007, which has a digit too many.
  static const char16_t* const kSpellings[] = {u"CE_", u"CE_0",    u"CE_00", u"CE_000",
                                               u"ce_", u"CE_0000", u"xCE_"};
  std::mt19937 random(9999);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int round = 0; round < 5000; ++round) {
    // About half the rounds start at 0 to 19, the others at 9990 to 9999, where a plan can run
    // past the limit and must come out empty.
    const int start = below(2) == 0 ? below(20) : 9990 + below(10);
    EventLists lists;
    for (int t = below(6); t > 0; --t) lists.targets.push_back({u'E', u"abcdefgh"[below(8)]});
    for (int n = below(8); n > 0; --n) {
      const int number = start + below(8);
      const std::string digits = std::to_string(number);
      std::u16string name = kSpellings[below(static_cast<int>(std::size(kSpellings)))];
      name.append(digits.begin(), digits.end());
      // Most of them spelled as the identifier is, with four digits at least.
      if (below(2) == 0) name = reference::literalId(number);
      lists.subroutines.push_back(name);
    }
    const bool replace = below(4) == 0;
    const auto expected = reference::literalPlan(lists, start, replace);
    const auto actual = planIds(lists, start, replace);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << round;
    if (!expected) continue;
    ASSERT_EQ(actual->size(), expected->size());
    for (std::size_t i = 0; i < expected->size(); ++i) {
      EXPECT_EQ((*actual)[i].oldName, (*expected)[i].oldName) << round;
      ASSERT_EQ((*actual)[i].newId, (*expected)[i].newId) << round << ", target " << i;
    }
  }
}

}  // namespace
}  // namespace rumitaku

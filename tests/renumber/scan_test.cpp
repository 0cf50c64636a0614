// One table of scan cases, run against the product's byte scan and against
// the literal reading of the rules.
#include <gtest/gtest.h>

#include <optional>

#include "tests/reference/literal.h"
#include "tests/support/byte_stages.h"
#include "tests/support/row_name.h"

namespace rumitaku {
namespace {

using Names = std::vector<std::u16string>;

// One event of the usual shape, its first line given whole.
std::u16string event(std::u16string_view firstLine, bool subroutine = false) {
  // The text starts without a line mark and ends without one, so that scenario can put exactly one
  // mark in front of each event.
  std::u16string text(firstLine);
  text += u"\u0001";
  // The tab before the colon is part of the mark. A blank in its place makes the event an ordinary
  // one, as SubroutineMarkNeedsItsTab shows.
  if (subroutine) text += u"\t\tSubRoutine\t: YES\u0001";
  text += u"\t\tCondition {\u0001\t\t}\u0001\t\tLogic {\u0001\t\t\tCall : X\u0001\t\t}\u0001\t}";
  return text;
}

// A scenario with an earlier section, the conditional-event section and a later one.
std::u16string scenario(std::initializer_list<std::u16string> events) {
  std::u16string text = u"Scenario {\u0001\tTitle : T\u0001}\u0001ConditionalEvent {";
  // The leading mark completes the section header for the first event and, for later ones, the
  // seam after the closing braces of the event before. The reference to E1 in the Ending section
  // must not be listed as another event.
  for (const auto& e : events) text += u"\u0001" + e;
  text += u"\u0001}\u0001Ending {\u0001\tFirst : E1\u0001}";
  return text;
}

// Subroutines are listed in their own list whatever the flag says; the flag decides only whether
// they are also among the targets.
struct ScanRow {
  const char* name;
  std::u16string text;
  bool replaceSubroutines;
  Names targets;
  Names subroutines;
};

// The name is the text from the start of the piece to its first brace, less the one character
// before the brace, with tabs removed and blanks trimmed. That character goes whatever it is:
// "ABC{" gives AB and "X{" gives an empty name. For "\t  A\tB  {" the steps leave AB. A piece is
// an event only if it holds both the Condition header and Logic, spelled in this case. Duplicate
// names stay in the list, since finding conflicts is not the scan's task.
const ScanRow kScanRows[] = {
    {"EventsInFileOrder",
     scenario({event(u"\tE1 {"), event(u"\tS {", true), event(u"\tE2 {")}),
     false,
     {u"E1", u"E2"},
     {u"S"}},
    {"SubroutinesJoinTheTargetsWithTheFlag",
     scenario({event(u"\tE1 {"), event(u"\tS {", true), event(u"\tE2 {")}),
     true,
     {u"E1", u"S", u"E2"},
     {u"S"}},
    {"IdentifierShapedName", scenario({event(u"\tCE_0007 {")}), false, {u"CE_0007"}, {}},
    {"InnerBlankStays", scenario({event(u"\tmy event {")}), false, {u"my event"}, {}},
    {"CharacterBeforeTheBraceDropped", scenario({event(u"\tABC{")}), false, {u"AB"}, {}},
    {"TabsRemovedBlanksTrimmed", scenario({event(u"\t  A\tB  {")}), false, {u"AB"}, {}},
    {"IdeographicSpaceNotTrimmed",
     scenario({event(u"\t\u3000A\u3000 {")}),
     false,
     {u"\u3000A\u3000"},
     {}},
    {"BraceSecondGivesEmptyName", scenario({event(u"X{")}), false, {u""}, {}},
    {"SameNameTwice", scenario({event(u"\tE {"), event(u"\tE {")}), false, {u"E", u"E"}, {}},
    {"NoSectionNoSeamIsOnePiece", u"\tE {\u0001Condition {\u0001Logic", false, {u"E"}, {}},
    {"PieceWithoutLogicIsNoEvent",
     scenario({u"\tE {\u0001\t\tCondition {\u0001\t\t}\u0001\t}"}),
     false,
     {},
     {}},
    {"LowerCaseConditionDoesNotMatch",
     scenario({u"\tE {\u0001\t\tcondition {\u0001\t\t}\u0001\t\tLogic {\u0001\t\t}\u0001\t}"}),
     false,
     {},
     {}},
    {"SubroutineMarkNeedsItsTab",
     scenario({u"\tE {\u0001\t\tSubRoutine : YES\u0001\t\tCondition {\u0001\t\tLogic "
               u"{\u0001\t\t}\u0001\t}"}),
     false,
     {u"E"},
     {}},
    {"HeaderOnTheLastLineFormsNoSeam",
     u"\tE {\u0001Condition { Logic\u0001ConditionalEvent {",
     false,
     {u"E"},
     {}},
    {"NameRunsOverLinesWhenTheBraceIsLater",
     u"A \u0001 B\u0001C {\u0001Condition {\u0001Logic",
     false,
     {u"A \u0001 B\u0001C"},
     {}},
    {"EmptyText", u"", false, {}, {}},
};

// A scan: the lists, or nullopt where the scan fails.
struct Scanner {
  const char* name;
  // A plain function pointer, so that both scans are held to one signature and can serve as test
  // parameters.
  std::optional<EventLists> (*scan)(std::u16string_view text, bool replaceSubroutines);
};

const Scanner kScanners[] = {{"Bytes", test::scanWithBytes}, {"Literal", reference::literalScan}};

// Pairs every scanner with every row, so a row added to the table tests both scans at once.
class ScanTest : public ::testing::TestWithParam<std::tuple<Scanner, ScanRow>> {};

TEST_P(ScanTest, ListsTheEvents) {
  const auto& [scanner, row] = GetParam();
  const std::optional<EventLists> lists = scanner.scan(row.text, row.replaceSubroutines);
  // A failed scan has no lists, so the test must stop here before reading them.
  ASSERT_TRUE(lists.has_value());
  EXPECT_EQ(lists->targets, row.targets);
  EXPECT_EQ(lists->subroutines, row.subroutines);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScanTest,
                         ::testing::Combine(::testing::ValuesIn(kScanners),
                                            ::testing::ValuesIn(kScanRows)),
                         test::ImplementationAndRowName());

// Cases that don't fit the table: a scan that fails, and a text without the usual sections around
// it.
class ScannerTest : public ::testing::TestWithParam<Scanner> {};

TEST_P(ScannerTest, FailsForAnEventPieceThatStartsWithItsBrace) {
  // A brace at position 0 has no character before it to drop, so the whole scan fails, even though
  // the event before it is sound. One character in front, as in "X{", is enough to give an empty
  // name instead.
  EXPECT_FALSE(GetParam().scan(scenario({event(u"\tE {"), event(u"{")}), false).has_value());
}

// The text before the section header is a piece like the others. It holds both the Condition
// header and Logic, so it counts as an event, named by what stands before its first brace.
TEST_P(ScannerTest, EarlierSectionCountsWhenItHoldsBothTests) {
  const std::u16string text =
      u"Intro Condition { Logic {\u0001ConditionalEvent {\u0001" + event(u"\tE {");
  // A failed scan is turned into empty lists, which then differ from the expected names and fail
  // the test without reading an empty optional.
  EXPECT_EQ(GetParam().scan(text, false).value_or(EventLists{}).targets,
            (Names{u"Intro Condition", u"E"}));
}

INSTANTIATE_TEST_SUITE_P(Scanners, ScannerTest, ::testing::ValuesIn(kScanners), test::RowName());

}  // namespace
}  // namespace rumitaku

// One table of whole scenarios, each run through every pipeline, the byte
// ones on every kernel: the bytes of the new file, or the warning, or the
// failure's description.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "renumber/bytes/char_walk.h"
#include "tests/pipelines/scenario_builder.h"
#include "tests/reference/pipelines.h"
#include "tests/support/row_name.h"

namespace rumitaku {
namespace {

using reference::PipelineOutcome;
using test::scenarioOf;
using Kind = PipelineOutcome::Kind;

// Each old name's bytes with the identifier it gets and the places that take
// it, in the order of the targets.
struct PlanRow {
  std::string oldName;
  std::string newId;
  std::size_t places;
  // The lines where the first places start, where the row tells them.
  std::optional<std::vector<std::size_t>> lines = std::nullopt;
};
using Plan = std::vector<PlanRow>;

struct CaseRow {
  std::string name;
  std::string input;
  RewriteOptions options;
  Kind kind;
  std::string bytes;       // when written
  std::u16string message;  // the warning or the failure's description
  Plan plan;               // when written
};

CaseRow written(const char* name, std::string input, std::string bytes, Plan plan, int start = 0,
                bool replace = false) {
  return {name, std::move(input), {start, replace}, Kind::Written, std::move(bytes),
          {},   std::move(plan)};
}

CaseRow stopped(const char* name, Kind kind, std::string input, std::u16string message,
                int start = 0) {
  return {name, std::move(input), {start, false}, kind, {}, std::move(message), {}};
}

// Every other line end of a CR LF scenario made a lone CR.
std::string mixedLineEnds(std::string text) {
  bool lone = false;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 1)) {
    if (lone) text.erase(at + 1, 1);
    lone = !lone;
  }
  return text;
}

const std::string kTwo = scenarioOf({{"E1", {"Next : E2"}}, {"E2", {"Back : E1"}}});
const std::string kTwoRenumbered = scenarioOf(
    {{"CE_0000", {"Next : CE_0001"}}, {"CE_0001", {"Back : CE_0000"}}}, "\r\n", "CE_0000");

const std::u16string kStopped = u"作業を中止します。";
const std::u16string kDuplicateAt5And11 =
    u"\r\nこの名前の条件イベントは 5行目と11行目 にあります。名前が重ならないように変えてから、"
    u"もう一度実行してください。";

// Replacement is plain text replacement: 再会 inside a line of dialogue and
// 開幕 inside a file name are places too, and each name's first places are
// told by their lines (head: lines 1-4, then each event's lines in order).
const std::string kKaimaku = "\x8aJ\x96\x8b";    // 開幕
const std::string kSaikai = "\x8d\xc4\x89\xef";  // 再会
std::string dialogue(const std::string& name) {  // 「…できてうれしい。」
  return "\x81u" + name +
         "\x82\xc5\x82\xab\x82\xc4\x82\xa4\x82\xea\x82\xb5\x82\xa2\x81"
         "B\x81v";
}
const std::string kMata = "\x82\xdc\x82\xbd";  // また
std::vector<test::Event> reunionEvents(const std::string& opening, const std::string& reunion,
                                       bool markerInText) {
  std::vector<std::string> first = {"Sound : " + opening + ".wav", "Next : " + reunion};
  if (markerInText) first.insert(first.begin(), "Text : \x81\xa1\x81\xa3\x81\x9c");  // ■▲●
  return {{opening, first},
          {reunion,
           {"Text : " + dialogue(reunion), "Text : " + kMata + reunion, "Text : " + reunion,
            "Back : " + opening}}};
}
const std::string kReunion = scenarioOf(reunionEvents(kKaimaku, kSaikai, false), "\r\n", kKaimaku);
const std::string kReunionRenumbered =
    scenarioOf(reunionEvents("CE_0000", "CE_0001", false), "\r\n", "CE_0000");
// Lines 2 (the head), 5, 9 (the .wav), 20 (Back); 10 (Next), 13, 17 (the dialogue), 18, 19.
const Plan kReunionPlan = {{kKaimaku, "CE_0000", 4, std::vector<std::size_t>{2, 5, 9}},
                           {kSaikai, "CE_0001", 5, std::vector<std::size_t>{10, 13, 17}}};

std::vector<CaseRow> caseRows() {
  return {
      // Line ends: CR LF and a lone CR end a line, a lone LF is text; the
      // output ends every line in CR LF.
      // The lines of each name's first places (and how many there are), on the
      // single pass with lines kept or joined, and off it.
      written("PlaceLinesInDialogueAndFileNames", kReunion, kReunionRenumbered, kReunionPlan),
      written("PlaceLinesOfJoinedLines", mixedLineEnds(kReunion), kReunionRenumbered, kReunionPlan),
      // The text's own marker leaves the single pass; one line more before the .wav.
      written("PlaceLinesOffTheSinglePass",
              scenarioOf(reunionEvents(kKaimaku, kSaikai, true), "\r\n", kKaimaku),
              scenarioOf(reunionEvents("CE_0000", "CE_0001", true), "\r\n", "CE_0000"),
              {{kKaimaku, "CE_0000", 4, std::vector<std::size_t>{2, 5, 10}},
               {kSaikai, "CE_0001", 5, std::vector<std::size_t>{11, 14, 18}}}),
      written("PlaceLinesOfJoinedLinesOffTheSinglePass",
              mixedLineEnds(scenarioOf(reunionEvents(kKaimaku, kSaikai, true), "\r\n", kKaimaku)),
              scenarioOf(reunionEvents("CE_0000", "CE_0001", true), "\r\n", "CE_0000"),
              {{kKaimaku, "CE_0000", 4, std::vector<std::size_t>{2, 5, 10}},
               {kSaikai, "CE_0001", 5, std::vector<std::size_t>{11, 14, 18}}}),
      // Fewer places than lines told; a name that is replaced nowhere else.
      written("PlaceLinesOfFewPlaces", kTwo, kTwoRenumbered,
              {{"E1", "CE_0000", 3, std::vector<std::size_t>{2, 5, 16}},
               {"E2", "CE_0001", 2, std::vector<std::size_t>{9, 12}}}),
      // Hundreds of empty lines in a row between two places: every line end counts.
      written("PlaceLinesAfterManyEmptyLines",
              "ConditionalEvent {\n\tE1 {\n\t\tCondition {\n\t\tLogic\n" + std::string(600, '\n') +
                  "E1\n",
              "ConditionalEvent {\n\tCE_0000 {\n\t\tCondition {\n\t\tLogic\n" +
                  std::string(600, '\n') + "CE_0000\n",
              {{"E1", "CE_0000", 2, std::vector<std::size_t>{2, 605}}}),
      written("CrLfLines", kTwo, kTwoRenumbered, {{"E1", "CE_0000", 3}, {"E2", "CE_0001", 2}}),
      written("LoneCrLines", scenarioOf({{"E1", {"Next : E2"}}, {"E2", {"Back : E1"}}}, "\r"),
              kTwoRenumbered, {{"E1", "CE_0000", 3}, {"E2", "CE_0001", 2}}),
      written("MixedLineEnds", mixedLineEnds(kTwo), kTwoRenumbered,
              {{"E1", "CE_0000", 3}, {"E2", "CE_0001", 2}}),
      // One lone CR among CR LF lines is enough to have them all joined.
      written("OneLoneCrAmongCrLfLines", "Head {\r" + kTwo.substr(8), kTwoRenumbered,
              {{"E1", "CE_0000", 3}, {"E2", "CE_0001", 2}}),
      // One line: no header and no seam, a single piece named by its first brace.
      written("LoneLfIsText", "ConditionalEvent {\n\tE1 {\n\t\tCondition {\n\t\tLogic\r",
              "CE_0000 {\n\tE1 {\n\t\tCondition {\n\t\tLogic\r\n",
              {{"ConditionalEvent", "CE_0000", 1}}),
      // With no CR at all, every LF ends a line, and the output keeps LF;
      // every row of CR LF lines below has its LF twin too.
      written("LfLinesAndAnEmptyLine", "\n\n", "\n\n", {}),
      written("LfOneEmptyLine", "\n", "", {}),
      written("NoFinalLineEnd", kTwo.substr(0, kTwo.size() - 2), kTwoRenumbered,
              {{"E1", "CE_0000", 3}, {"E2", "CE_0001", 2}}),
      written("ZeroBytes", "", "", {}),
      // Without any line end the text is one line, written with CR LF.
      written("NoLineEndAtAll", "abc", "abc\r\n", {}),
      written("OneEmptyLine", "\r\n", "", {}),
      written("LoneCrThenCrLf", "\r\r\n", "\r\n\r\n", {}),
      written("TwoEmptyLines", "\r\n\r\n", "\r\n\r\n", {}),
      // Names longer than identifiers: the output is written over the bytes
      // read; shorter ones, or lone CRs, need room the buffer may not have.
      written("LongNamesInPlace",
              scenarioOf({{"EVENT_ONE", {"Next : EVENT_TWO"}}, {"EVENT_TWO", {"Back : EVENT_ONE"}}},
                         "\r\n", "EVENT_ONE"),
              kTwoRenumbered, {{"EVENT_ONE", "CE_0000", 3}, {"EVENT_TWO", "CE_0001", 2}}),
      written("LongNamesWithLoneCr",
              scenarioOf({{"EVENT_ONE", {"Next : EVENT_TWO"}}, {"EVENT_TWO", {"Back : EVENT_ONE"}}},
                         "\r", "EVENT_ONE"),
              kTwoRenumbered, {{"EVENT_ONE", "CE_0000", 3}, {"EVENT_TWO", "CE_0001", 2}}),
      written("ShortNameThenLongNames",
              scenarioOf(
                  {{"E1", {"Next : EVENT_TWO EVENT_TWO EVENT_TWO"}}, {"EVENT_TWO", {"Back : E1"}}}),
              scenarioOf({{"CE_0000", {"Next : CE_0001 CE_0001 CE_0001"}},
                          {"CE_0001", {"Back : CE_0000"}}},
                         "\r\n", "CE_0000"),
              {{"E1", "CE_0000", 3}, {"EVENT_TWO", "CE_0001", 4}}),
      // Bytes of ASCII that are the second byte of a two-byte character.
      written("NameWithTrailBackslash",
              scenarioOf({{"EV\x95\x5c", {"Next : EV\x95\x5c", "\x83\x5c\x94\x5c"}}}, "\r\n",
                         "EV\x95\x5c"),
              scenarioOf({{"CE_0000", {"Next : CE_0000", "\x83\x5c\x94\x5c"}}}, "\r\n", "CE_0000"),
              {{"EV\x95\x5c", "CE_0000", 3}}),
      written(
          "TrailBraceIsNoBrace", scenarioOf({{"EV\x83\x7b", {"\x83\x7d"}}}, "\r\n", "EV\x83\x7b"),
          scenarioOf({{"CE_0000", {"\x83\x7d"}}}, "\r\n", "CE_0000"), {{"EV\x83{", "CE_0000", 2}}),
      written("CharacterBeforeTheBraceIsTwoBytes",
              "ConditionalEvent {\r\n\tAB\x95\x5c{\r\n\t\tCondition {\r\n\t\tLogic\r\n\tAB\r\n",
              "ConditionalEvent {\r\n\tCE_0000\x95\x5c{\r\n\t\tCondition "
              "{\r\n\t\tLogic\r\n\tCE_0000\r\n",
              {{"AB", "CE_0000", 2}}),
      written("NameIsNoSecondByte", scenarioOf({{"A", {"\x83\x41 A \x83\x41"}}}, "\r\n", "A"),
              scenarioOf({{"CE_0000", {"\x83\x41 CE_0000 \x83\x41"}}}, "\r\n", "CE_0000"),
              {{"A", "CE_0000", 3}}),
      // Where a name may begin is settled by the run of possible lead bytes
      // before it: even, a character starts there; odd, it is a second byte.
      written("NameAfterARunOfLeadBytes",
              scenarioOf({{"EV",
                           {"\x82\xe0\x82\xe0"
                            "EV \x82\xe0\x83"
                            "EV"}}},
                         "\r\n", "EV"),
              scenarioOf({{"CE_0000",
                           {"\x82\xe0\x82\xe0"
                            "CE_0000 \x82\xe0\x83"
                            "EV"}}},
                         "\r\n", "CE_0000"),
              {{"EV", "CE_0000", 3}}),
      // The line end before the brace is the character the name leaves out.
      written("BraceOnALineOfItsOwn",
              "ConditionalEvent {\r\n\tE1\r\n{\r\n\t\tCondition {\r\n\t\tLogic\r\n\tE1\r\n",
              "ConditionalEvent {\r\n\tCE_0000\r\n{\r\n\t\tCondition "
              "{\r\n\t\tLogic\r\n\tCE_0000\r\n",
              {{"E1", "CE_0000", 2}}),
      written("NameIsTheLastByte",
              "ConditionalEvent {\r\n\tA {\r\n\t\tCondition {\r\n\t\tLogic\r\n\tA",
              "ConditionalEvent {\r\n\tCE_0000 {\r\n\t\tCondition {\r\n\t\tLogic\r\n\tCE_0000\r\n",
              {{"A", "CE_0000", 2}}),
      // Names that begin in many different ways, some of them double-byte.
      written("NamesBeginInManyWays",
              scenarioOf({{"A1", {"Next : F1"}},
                          {"B1",
                           {"Next : \x95\x5c"
                            "1"}},
                          {"C1", {"Next : A1 B1"}},
                          {"D1",
                           {"Next : \x83\x41"
                            "1"}},
                          {"\x95\x5c"
                           "1",
                           {"Next : C1"}},
                          {"\x83\x41"
                           "1",
                           {"Next : D1 \x83\x41"
                            "1"}},
                          {"F1", {"Next : A1"}}},
                         "\r\n", "A1"),
              scenarioOf({{"CE_0000", {"Next : CE_0006"}},
                          {"CE_0001", {"Next : CE_0004"}},
                          {"CE_0002", {"Next : CE_0000 CE_0001"}},
                          {"CE_0003", {"Next : CE_0005"}},
                          {"CE_0004", {"Next : CE_0002"}},
                          {"CE_0005", {"Next : CE_0003 CE_0005"}},
                          {"CE_0006", {"Next : CE_0000"}}},
                         "\r\n", "CE_0000"),
              {{"A1", "CE_0000", 4},
               {"B1", "CE_0001", 2},
               {"C1", "CE_0002", 2},
               {"D1", "CE_0003", 2},
               {"\x95\x5c"
                "1",
                "CE_0004", 2},
               {"\x83"
                "A1",
                "CE_0005", 3},
               {"F1", "CE_0006", 2}}),
      // A letter of a fixed text that is the second byte of a character.
      written("HeaderAfterALeadByteIsNoHeader",
              "\x83\x43onditionalEvent {\r\n\tE1 {\r\n\t\tCondition {\r\n\t\tLogic\r\n",
              "CE_0000 {\r\n\tE1 {\r\n\t\tCondition {\r\n\t\tLogic\r\n",
              {{"\x83"
                "ConditionalEvent",
                "CE_0000", 1}}),
      written("EventTestAfterALeadByteIsNoTest",
              "ConditionalEvent {\r\n\tE1 {\r\n\t\tCondition {\r\n\t\t\x83Logic\r\n\t\t}\r\n\t}\r\n"
              "\tE2 {\r\n\t\tCondition {\r\n\t\tLogic\r\n",
              "ConditionalEvent {\r\n\tE1 {\r\n\t\tCondition {\r\n\t\t\x83Logic\r\n\t\t}\r\n\t}\r\n"
              "\tCE_0000 {\r\n\t\tCondition {\r\n\t\tLogic\r\n",
              {{"E2", "CE_0000", 1}}),
      written("SubroutineMarkAfterALeadByteIsNoMark",
              scenarioOf({{"E1", {"\x83SubRoutine\t: YES"}}}),
              scenarioOf({{"CE_0000", {"\x83SubRoutine\t: YES"}}}, "\r\n", "CE_0000"),
              {{"E1", "CE_0000", 2}}),
      // ≒ spelled in NEC row 13 and in JIS X 0208: two different names.
      written("NecAndJisSpellingsDiffer",
              scenarioOf({{"X\x87\x90", {"X\x81\xe0 X\x87\x90"}}}, "\r\n", "X\x81\xe0"),
              scenarioOf({{"CE_0000", {"X\x81\xe0 CE_0000"}}}, "\r\n", "X\x81\xe0"),
              {{"X\x87\x90", "CE_0000", 2}}),
      written("SkipsKeptSubroutineIds",
              scenarioOf({{"E1", {"Call : CE_0001"}}, {"CE_0001", {}, true}, {"E2", {}}}),
              scenarioOf({{"CE_0002", {"Call : CE_0001"}}, {"CE_0001", {}, true}, {"CE_0003", {}}},
                         "\r\n", "CE_0002"),
              {{"E1", "CE_0002", 2}, {"E2", "CE_0003", 1}}, 1),
      // Only a name spelled as an identifier is written keeps its number from
      // the targets; CE_1 or CE_00001 reserve nothing.
      written("KeptSubroutineReservesOnlyItsExactIdentifier",
              scenarioOf({{"E1", {"Call : CE_1"}},
                          {"CE_1", {}, true},
                          {"CE_01", {}, true},
                          {"CE_00001", {}, true},
                          {"CE_0002", {}, true},
                          {"E2", {}}}),
              scenarioOf({{"CE_0001", {"Call : CE_1"}},
                          {"CE_1", {}, true},
                          {"CE_01", {}, true},
                          {"CE_00001", {}, true},
                          {"CE_0002", {}, true},
                          {"CE_0003", {}}},
                         "\r\n", "CE_0001"),
              {{"E1", "CE_0001", 2}, {"E2", "CE_0003", 1}}, 1),
      written(
          "SubroutinesRenumberedWithTheOption",
          scenarioOf({{"E1", {"Call : SB"}}, {"SB", {}, true}}),
          scenarioOf({{"CE_0005", {"Call : CE_0006"}}, {"CE_0006", {}, true}}, "\r\n", "CE_0005"),
          {{"E1", "CE_0005", 2}, {"SB", "CE_0006", 2}}, 5, true),
      // Where the single pass does not apply, the same as the literal algorithm.
      written("MarkerInTheText", scenarioOf({{"E1", {"\x81\xa1\x81\xa3\x81\x9c E1"}}}),
              scenarioOf({{"CE_0000", {"\x81\xa1\x81\xa3\x81\x9c CE_0000"}}}, "\r\n", "CE_0000"),
              {{"E1", "CE_0000", 3}}),
      written("NameHoldsAMarkerCharacter",
              scenarioOf({{"\x81\xa1"
                           "1",
                           {}}},
                         "\r\n",
                         "\x81\xa1"
                         "1"),
              scenarioOf({{"CE_0000", {}}}, "\r\n", "CE_0000"),
              {{"\x81\xa1"
                "1",
                "CE_0000", 2}}),
      written("NamesTouch", scenarioOf({{"E1", {"E1E2"}}, {"E2", {}}}),
              scenarioOf({{"CE_0000", {"CE_0000CE_0001"}}, {"CE_0001", {}}}, "\r\n", "CE_0000"),
              {{"E1", "CE_0000", 3}, {"E2", "CE_0001", 2}}),
      written("NameHoldsAnIdentifier", scenarioOf({{"xCE_00001", {"xCE_00001"}}}),
              scenarioOf({{"CE_0000", {"CE_0000"}}}, "\r\n", "E1"), {{"xCE_00001", "CE_0000", 2}}),
      // A name over two lines, found across the line end where the lines
      // keep their own ends, as where they are joined.
      written("NameOverTwoLinesWithTheMarkerInTheText",
              "ConditionalEvent {\r\n\tE1\r\nX {\r\n\t\tCondition {\r\n\t\tLogic\r\n"
              "\t\x81\xa1\x81\xa3\x81\x9c E1\r\nX E1\r\nX\r\n",
              "ConditionalEvent {\r\n\tCE_0000 {\r\n\t\tCondition {\r\n\t\tLogic\r\n"
              "\t\x81\xa1\x81\xa3\x81\x9c CE_0000 CE_0000\r\n",
              {{"E1\x01X", "CE_0000", 3}}),
      // On the bytes, the marker is found only where a character starts: here
      // its bytes also stand from the second byte of ＝ on.
      written("MarkerBytesFromASecondByteAreNoMarker",
              scenarioOf({{"E1", {"\x81\x81\xa1\x81\xa3\x81\x9c E1 \x81\xa1\x81\xa3\x81\x9c"}}}),
              scenarioOf(
                  {{"CE_0000", {"\x81\x81\xa1\x81\xa3\x81\x9c CE_0000 \x81\xa1\x81\xa3\x81\x9c"}}},
                  "\r\n", "CE_0000"),
              {{"E1", "CE_0000", 3}}),
      // ＝■▲ meets the marker inserted before E1 (its own ＝ the last of three),
      // which breaks the marker pair around E1. Looked for around that marker
      // from the character start before it, not from the second byte of a ＝.
      stopped("NameWithMarkerCharactersMeetsAnInsertedMarker", Kind::Warning,
              scenarioOf({{"E1",
                           {"\x81\x81\x81\x81\x81\x81"
                            "E1"}},
                          {"\x81\x81\x81\xa1\x81\xa3", {}}}),
              u"置き換えの目印「■▲●」が新しいファイルに残るため、条件イベント名を正しく置き換えられ"
              u"ません。" +
                  kStopped),
      stopped("TouchingNamesLeaveMarkers", Kind::Warning,
              scenarioOf({{"", {}}, {"A", {"AB"}}, {"B", {}}}),
              u"置き換えの目印「■▲●」が新しいファイルに残るため、条件イベント名を正しく置き換えられ"
              u"ません。" +
                  kStopped),
      // Warnings.
      // Each names where its events stand: the head takes four lines, an
      // event six, one more for the mark of a subroutine and each line of logic.
      stopped("DuplicateName", Kind::Warning, scenarioOf({{"E1", {}}, {"E1", {}}}),
              u"条件イベント名「E1」が複数あるため、正しく置き換えられません。" + kStopped +
                  kDuplicateAt5And11),
      stopped("DuplicateNameShownWithItsStandardCharacter", Kind::Warning,
              scenarioOf({{"X\xed\x40", {}}, {"X\xed\x40", {}}}),
              u"条件イベント名「X纊」が複数あるため、正しく置き換えられません。" + kStopped +
                  kDuplicateAt5And11),
      stopped("DuplicateNameThriceWithAKeptSubroutine", Kind::Warning,
              scenarioOf({{"E1", {"a", "b"}}, {"S", {}, true}, {"E2", {}}, {"S", {}}, {"S", {}}}),
              u"条件イベント名「S」が複数あるため、正しく置き換えられません。" + kStopped +
                  u"\r\nこの名前の条件イベントは 13行目、26行目と32行目 にあります。"
                  u"名前が重ならないように変えてから、もう一度実行してください。"),
      stopped("NameInsideName", Kind::Warning, scenarioOf({{"E1", {}}, {"E10", {}}}),
              u"条件イベント名「E1」が「E10」の一部と重なるため、正しく置き換えられません。" +
                  kStopped +
                  u"\r\n「E1」は 5行目、「E10」は 11行目の条件イベントです。一方の名前がもう一方に"
                  u"含まれないように変えてから、もう一度実行してください。"),
      stopped("NameInsideAKeptSubroutineOnLfLines", Kind::Warning,
              scenarioOf({{"SUB_E2", {"x"}, true}, {"E1", {"SUB_E2"}}, {"E2", {}}}, "\n"),
              u"条件イベント名「E2」が「SUB_E2」の一部と重なるため、正しく置き換えられません。" +
                  kStopped +
                  u"\r\n「E2」は 20行目、「SUB_E2」は 5行目の条件イベントです。一方の名前がもう一方"
                  u"に含まれないように変えてから、もう一度実行してください。"),
      // The last identifier there is may be given; one more may not.
      written("EndsExactlyAtTheLastId", kTwo,
              scenarioOf({{"CE_9998", {"Next : CE_9999"}}, {"CE_9999", {"Back : CE_9998"}}}, "\r\n",
                         "CE_9998"),
              {{"E1", "CE_9998", 3}, {"E2", "CE_9999", 2}}, 9998),
      stopped("LimitExceeded", Kind::Warning, kTwo,
              u"処理中に条件イベント番号が9999を超えてしまいました。作業を中止します。\r\n"
              u"振り直す条件イベントは 2 個です。開始番号を 9998 以下にすると収まります。",
              9999),
      stopped(
          "LimitExceededWithKeptSubroutineIds", Kind::Warning,
          scenarioOf({{"E1", {}},
                      {"CE_9999", {}, true},
                      {"CE_9997", {}, true},
                      {"CE_9997x", {}, true},
                      {"E2", {}},
                      {"E3", {}}}),
          u"処理中に条件イベント番号が9999を超えてしまいました。作業を中止します。\r\n"
          u"振り直す条件イベントは 3 個です。開始番号を 9995 以下にすると収まります。\r\n"
          u"名前をそのまま残すサブルーチンが CE_ の番号を 2 個使っているため、その番号は飛ばしま"
          u"す。",
          9996),
      // Failures.
      stopped(
          "UndecodableBytes", Kind::Failure, "ok\r\n\x85\x40\r\n",
          u"シナリオファイルの2行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0x85 0x40）があります。\r\n読めないバイトを別の文字に置き換えることはしないため、処理で"
          u"きません。"
          u"ほかの文字コードで保存したファイルならシフトJIS（コードページ932）で保存し直し、"
          u"そうでなければその行の文字を直してから、もう一度実行してください。"),
      stopped(
          "Utf8FileGetsAHint", Kind::Failure, "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\r\n",
          u"シナリオファイルの1行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0x86 0x0D）があります。\r\nこのファイルはUTF-8で保存されているようです。シフトJIS（コー"
          u"ドページ932）で保存し直してください。"),
      stopped(
          "EucJpFileGetsAHint", Kind::Failure, "ok\r\n\xa5\xeb\xa5\xdf \x8e\xb1\r\n",
          u"シナリオファイルの2行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0xEB 0xA5）があります。\r\nこのファイルはEUC-JPで保存されているようです。シフトJIS（コ"
          u"ードページ932）で保存し直してください。"),
      stopped(
          "EucJpHintOverLfLines", Kind::Failure, "a\nb\n\x8f\xb0\xa1\xa5\xeb\n",
          u"シナリオファイルの3行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0xEB 0x0A）があります。\r\nこのファイルはEUC-JPで保存されているようです。シフトJIS（コ"
          u"ードページ932）で保存し直してください。"),
      // Shift_JIS with one broken pair is no EUC-JP: its lead 0x82 stands in none.
      stopped(
          "ShiftJisWithABrokenPairIsNoEucJp", Kind::Failure, "\x82\xa0\xeb\xa5\r\n",
          u"シナリオファイルの1行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0xEB 0xA5）があります。\r\n読めないバイトを別の文字に置き換えることはしないため、処理で"
          u"きません。"
          u"ほかの文字コードで保存したファイルならシフトJIS（コードページ932）で保存し直し、"
          u"そうでなければその行の文字を直してから、もう一度実行してください。"),
      stopped("ByteOneBeforeAnUndecodableByte", Kind::Failure, "\x85\x40\r\nb\r\nc\x01",
              u"シナリオファイルの3行目に制御文字 0x01 "
              u"があります。\r\nこの文字を含むファイルは正しく処理"
              u"できません。"),
      stopped(
          "UndecodableBytesAfterJoinedLines", Kind::Failure, "a\rb\r\n\x95\x5c\r\n\xa0\x82\xff",
          u"シナリオファイルの4行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0x82 0xFF）があります。\r\n読めないバイトを別の文字に置き換えることはしないため、処理で"
          u"きません。"
          u"ほかの文字コードで保存したファイルならシフトJIS（コードページ932）で保存し直し、"
          u"そうでなければその行の文字を直してから、もう一度実行してください。"),
      stopped(
          "Utf8HintOverJoinedLines", Kind::Failure, "ok\r\n\xe3\x81\x82\r\n\xe3\x81\x84\r\n",
          u"シナリオファイルの2行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0x82 0x0D）があります。\r\nこのファイルはUTF-8で保存されているようです。シフトJIS（コー"
          u"ドページ932）で保存し直してください。"),
      stopped("ByteOneAfterJoinedLines", Kind::Failure, "a\r\nb\rc\x01\x85\x40",
              u"シナリオファイルの3行目に制御文字 0x01 "
              u"があります。\r\nこの文字を含むファイルは正しく処理"
              u"できません。"),
      stopped(
          "UndecodableBytesAtLf", Kind::Failure, "a\nb\n\x82\nc\n",
          u"シナリオファイルの3行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0x82 0x0A）があります。\r\n読めないバイトを別の文字に置き換えることはしないため、処理で"
          u"きません。"
          u"ほかの文字コードで保存したファイルならシフトJIS（コードページ932）で保存し直し、"
          u"そうでなければその行の文字を直してから、もう一度実行してください。"),
      stopped("ByteOneAfterLfLines", Kind::Failure, "a\nb\nc\x01\x85\x40",
              u"シナリオファイルの3行目に制御文字 0x01 "
              u"があります。\r\nこの文字を含むファイルは正しく処理"
              u"できません。"),
      stopped(
          "Utf8HintOverLfLines", Kind::Failure, "ok\n\xe3\x81\x82\n",
          u"シナリオファイルの2行目に、シフトJIS（コードページ932）の文字として読めないバイト列（"
          u"0x82 0x0A）があります。\r\nこのファイルはUTF-8で保存されているようです。シフトJIS（コー"
          u"ドページ932）で保存し直してください。"),
      stopped("EventNameMissing", Kind::Failure,
              "ConditionalEvent {\r\n{\r\n\t\tCondition {\r\n\t\tLogic\r\n",
              u"条件イベントの名前を読み取れません。名前の入るはずの行が「{」で始まっています。"),
  };
}

// Whether every line of the bytes ends in CR LF, and there is one at least.
bool crLfLinesOnly(std::string_view bytes) {
  std::size_t crs = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const bool pairs = bytes[at] == '\r'   ? at + 1 < bytes.size() && bytes[at + 1] == '\n'
                       : bytes[at] == '\n' ? at > 0 && bytes[at - 1] == '\r'
                                           : true;
    if (!pairs) return false;
    if (bytes[at] == '\r') ++crs;
  }
  return crs > 0;
}

std::string withoutCr(std::string bytes) {
  std::erase(bytes, '\r');
  return bytes;
}

// The table, and for each written row of CR LF lines its twin with LF
// alone: the output of the twin is the row's without CR.
std::vector<CaseRow> caseRowsAndLfTwins() {
  std::vector<CaseRow> rows = caseRows();
  const std::size_t count = rows.size();
  for (std::size_t i = 0; i < count; ++i) {
    const CaseRow& row = rows[i];
    if (row.kind != Kind::Written || !crLfLinesOnly(row.input)) continue;
    CaseRow twin{row.name + "AtLf", withoutCr(row.input), row.options,
                 Kind::Written,     withoutCr(row.bytes), {},
                 row.plan};
    rows.push_back(std::move(twin));
  }
  return rows;
}

struct PipelineCase {
  reference::Pipeline pipeline;
  CaseRow row;
};

void PrintTo(const PipelineCase& c, std::ostream* out) {
  *out << c.row.name << "/" << c.pipeline.name;
}

std::vector<PipelineCase> everyPipelineAndCase() {
  std::vector<PipelineCase> cases;
  for (const reference::Pipeline& pipeline : reference::allPipelinesOnEveryKernel()) {
    for (CaseRow& row : caseRowsAndLfTwins()) cases.push_back({pipeline, std::move(row)});
  }
  return cases;
}

class PipelineCaseTest : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(PipelineCaseTest, GivesTheKnownOutcome) {
  const CaseRow& row = GetParam().row;
  PipelineOutcome expected;
  expected.kind = row.kind;
  expected.bytes = row.bytes;
  expected.message = row.message;
  const PipelineOutcome actual = reference::outcomeOf(GetParam().pipeline, row.input, row.options);
  for (std::size_t a = 0; a < row.plan.size(); ++a) {
    const PlanRow& planned = row.plan[a];
    expected.plan.emplace_back(bytes::decodedText(planned.oldName),
                               bytes::decodedText(planned.newId));
    expected.places.push_back(planned.places);
    if (planned.lines) {
      expected.placeLines.push_back(*planned.lines);
    } else if (a < actual.placeLines.size()) {
      expected.placeLines.push_back(actual.placeLines[a]);
    }
  }
  EXPECT_EQ(reference::describe(actual), reference::describe(expected));
}

std::string caseName(const ::testing::TestParamInfo<PipelineCase>& info) {
  return info.param.row.name + "_" + info.param.pipeline.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PipelineCaseTest, ::testing::ValuesIn(everyPipelineAndCase()),
                         caseName);

}  // namespace
}  // namespace rumitaku

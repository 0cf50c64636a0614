// The shared scenario generator: the bytes the robustness tests build on, the
// promise that a default run renumbers every generated event, and the
// command-line generator writing what the library gives.
#include "tests/support/scenario_generator.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <ostream>
#include <string>

#include "renumber/run.h"
#include "renumber/scenario_file.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/temp_folder.h"

namespace rumitaku::test {
namespace {

// Three padding lines over two events give two to the first and one to the second. The expected
// bytes are spelled out, the title in code page 932, so the encoding is checked together with the
// layout. The text has no line mark after its last brace, yet the file ends with CR LF.
TEST(ScenarioBytes, ChainSpreadsThePaddingAndGivesTheRestToTheFirstEvent) {
  const std::string expected =
      "Scenario {\r\n\tTitle\t: \x83\x65\x83\x58\x83\x67\r\n}\r\nConditionalEvent {\r\n"
      "\tEV_00000 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n"
      "\t\t\tMessage\t: xx\r\n\t\t\tMessage\t: xx\r\n\t\t}\r\n\t}\r\n"
      "\tEV_00001 {\r\n\t\tCondition {\r\n\t\t\tAfter\t: EV_00000\r\n\t\t}\r\n\t\tLogic {\r\n"
      "\t\t\tMessage\t: xx\r\n\t\t}\r\n\t}\r\n"
      "}\r\nEnding {\r\n\tFirst\t: EV_00000\r\n}\r\n";
  EXPECT_EQ(generateScenarioBytes(
                {.kind = ScenarioKind::Chain, .events = 2, .paddingLines = 3, .paddingLength = 2}),
            expected);
}

// The blank after the last name stays, and the single CR LF comes from the encoding, as the text
// itself holds no line mark.
TEST(ScenarioBytes, OneLineEndsOnlyAtItsClose) {
  EXPECT_EQ(generateScenarioBytes({.kind = ScenarioKind::OneLine, .events = 3}),
            "EV_00000 EV_00000 EV_00000 \r\n");
}

// Counts without overlap, going on behind each match. The part must not be empty, or the search
// would find the same place forever.
std::size_t occurrences(std::u16string_view text, std::u16string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

struct RenumberCase {
  const char* name;
  ScenarioOptions options;
};

// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace. Without
// it a failing row is printed as raw bytes.
void PrintTo(const RenumberCase& row, std::ostream* out) { *out << row.name; }

class GeneratedScenarioRun : public ::testing::TestWithParam<RenumberCase> {};

// Every event name is replaced (those that start as CE_ names too), and the
// subroutines keep theirs, so a benchmark never measures a run that stopped.
TEST_P(GeneratedScenarioRun, RenumbersEveryEventAndKeepsTheSubroutines) {
  const TempFolder folder;
  const auto file = folder / "generated.snr";
  const ScenarioText text = generateScenario(GetParam().options);
  writeBytes(file, encodeScenario(text));
  RecordingNotifier notifier;
  // Stops the test here on any other outcome, since the checks below read the output file of a run
  // that succeeded.
  ASSERT_EQ(runRenumber({.startNumberText = u"0", .scenarioPath = file}, notifier),
            RunOutcome::Succeeded);
  const ScenarioText rewritten = readScenarioText(outputPathFor(file));
  EXPECT_EQ(occurrences(rewritten, u"EV_"), 0u);
  // Counts definitions and calls together. Subroutines that carry CE_ names are not seen by this
  // check. The chain row has no subroutines, so it compares 0 with 0.
  EXPECT_EQ(occurrences(rewritten, u"SUB_"), occurrences(text, u"SUB_"));
  EXPECT_GT(occurrences(rewritten, u"CE_"), occurrences(text, u"CE_"));
}

// The empty options of the first row are the defaults: 9000 events, 300 subroutines and one body
// each. With 30 of both, subroutines and events alternate, starting with a subroutine. The row
// names become part of the test names, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GeneratedScenarioRun,
    ::testing::Values(
        RenumberCase{"VariedAsTheBenchmarkRunsIt", {}},
        RenumberCase{"VariedFewEventsLongBodies",
                     {.events = 3, .subroutines = 0, .bodyRepeat = 40}},
        RenumberCase{"VariedAsManySubroutinesAsEvents", {.events = 30, .subroutines = 30}},
        RenumberCase{
            "ChainWithPadding",
            {.kind = ScenarioKind::Chain, .events = 5, .paddingLines = 12, .paddingLength = 7}}),
    [](const auto& row) { return std::string(row.param.name); });

struct CommandCase {
  const char* name;
  const char* arguments;  // before the file
  int exitCode;
  ScenarioOptions options;  // what the file must hold when the exit code is 0
};

void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.name; }

class GeneratorCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(GeneratorCommand, WritesTheLibrarysBytesOrRefusesItsArguments) {
  const TempFolder folder;
  const auto file = folder / "scenario.snr";
  // The arguments stand unquoted so that the shell splits them into words, while the quotes keep
  // the file's path in one piece. The error output is dropped because refused rows print the usage
  // text.
  const std::string command = std::string(RUMITAKU_GEN_SCENARIO) + " " + GetParam().arguments +
                              " '" + file.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  // The value from std::system is a wait status, and the exit code may be taken from it only after
  // a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), GetParam().exitCode);
  if (GetParam().exitCode == 0) {
    // The command writes through writeScenarioTextInPlace and the library encodes with
    // encodeScenario, so a difference between those two shows up here as well.
    EXPECT_EQ(readBytes(file), generateScenarioBytes(GetParam().options));
  } else {
    // The arguments are checked before anything is written, so a refusal must leave no file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// The file is appended to every row, which decides how the last two are refused: "--events" and
// "--events 5 --kind" become two and four arguments, and an even count is never valid. The other
// refused rows have the right count and fail on the unknown option or on the value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, GeneratorCommand,
    ::testing::Values(
        CommandCase{"Defaults", "", 0, {}},
        CommandCase{"EveryOption",
                    "--kind chain --events 4 --subroutines 2 --body-repeat 3 --padding-lines 9 "
                    "--padding-length 5",
                    0,
                    {.kind = ScenarioKind::Chain,
                     .events = 4,
                     .subroutines = 2,
                     .bodyRepeat = 3,
                     .paddingLines = 9,
                     .paddingLength = 5}},
        CommandCase{"VariedSized",
                    "--events 50 --body-repeat 2 --subroutines 5",
                    0,
                    {.events = 50, .subroutines = 5, .bodyRepeat = 2}},
        CommandCase{"OneLine",
                    "--kind one-line --events 10",
                    0,
                    {.kind = ScenarioKind::OneLine, .events = 10}},
        CommandCase{"UnknownKind", "--kind tree", 64, {}},
        CommandCase{"UnknownOption", "--size 5", 64, {}},
        CommandCase{"NegativeNumber", "--events -1", 64, {}},
        CommandCase{"NumberWithTail", "--events 12x", 64, {}},
        CommandCase{"OptionWithoutValue", "--events", 64, {}},
        CommandCase{"OptionWhereTheFileGoes", "--events 5 --kind", 64, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// The folder "missing" is never created. The arguments themselves are valid, so the failure must
// come from the write and give 2, not the 64 of a refused command line.
TEST(GeneratorCommand, FailsWhenTheFileCannotBeWritten) {
  const TempFolder folder;
  const std::string command = std::string(RUMITAKU_GEN_SCENARIO) + " --events 2 '" +
                              (folder / "missing" / "scenario.snr").string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace rumitaku::test

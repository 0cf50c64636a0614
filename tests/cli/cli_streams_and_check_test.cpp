// "-" for the standard streams, and --check, which writes nothing and tells by
// its status and a line per file whether a run would change the scenarios.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "tests/cli/cli_process.h"
#include "tests/support/row_name.h"

namespace rumitaku::cli::test {
namespace {

using rumitaku::test::writeBytes;

// With "-" stdout carries the scenario itself, so the summary must go to stderr or it would end up
// in the result.
constexpr const char* kSummary =
    "条件イベント 2 個を CE_0000〜CE_0001 に振り直しました（名前をそのまま残したサブルーチン 0 "
    "個）。\n";

TEST_F(CliTest, StandardInputGoesToStandardOutputAndNoFileIsMade) {
  const Result result = run("- <a.snr");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kRenumbered);
  EXPECT_EQ(result.err, kSummary);
  EXPECT_EQ(folder.listing(), "a.snr");
}

// Input larger than one block of the read (some 11 MB) comes out whole, from a
// redirected file as through a pipe.
TEST_F(CliTest, LargeStandardInputIsReadWhole) {
  std::string head = "Head {\r\n";
  for (int line = 0; line < 800'000; ++line) head += "\tNote : " + std::to_string(line) + "\r\n";
  head += "}\r\n";
  writeBytes(folder / "big.snr", head + std::string(kScenario));
  const std::string expected = head + std::string(kRenumbered);
  const Result fromFile = run("-", "<big.snr >out.txt 2>err.txt");
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_TRUE(fromFile.out == expected) << fromFile.out.size() << " bytes";
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  // The writer stands after the run in the command line, so it names the folder whole.
  const std::string pipe = "'" + (folder / "pipe").string() + "'";
  const std::string big = "'" + (folder / "big.snr").string() + "'";
  const Result fromPipe =
      run("-", "<pipe >out.txt 2>err.txt & cat " + big + " >" + pipe + "; wait $!");
  EXPECT_EQ(fromPipe.status, 0);
  EXPECT_TRUE(fromPipe.out == expected) << fromPipe.out.size() << " bytes";
}

// Standard input is taken up to the largest scenario a path may name and no
// further: one byte more stops the run as too large, before the rest is held.
// The test lowers the largest size through RUMITAKU_TEST_LARGEST_INPUT.
struct LimitRow {
  const char* name;
  std::string source;  // before the program: a pipe into it, or nothing
  std::string args;
  long long belowSize;  // the largest size, as the scenario's size less this
  int status;
};

constexpr const char* kTooLarge =
    "想定外エラー。残念。\nシナリオファイルが大きすぎるため（4 GiB 以上）、処理できません。\n";

const LimitRow kLimitRows[] = {
    {"FileOfTheLargestSize", "", "- <in.snr", 0, 0},
    {"FileOneByteOver", "", "- <in.snr", 1, 2},
    {"PipeOfTheLargestSize", "cat in.snr |", "-", 0, 0},
    {"PipeOneByteOver", "cat in.snr |", "-", 1, 2},
    {"PipeFarOver", "cat in.snr |", "-", 100, 2},
    {"DryRunOneByteOver", "cat in.snr |", "--dry-run -", 1, 2},
    {"CheckOneByteOver", "", "--check - <in.snr", 1, 2},
};

class LimitTest : public CliTest, public ::testing::WithParamInterface<LimitRow> {};

// Beyond one block of the read (8 MiB), so that the limit falls in a later block.
const std::string kLargeScenario = [] {
  std::string head = "Head {\r\n";
  for (int line = 0; line < 90'000; ++line) head += "\tNote : " + std::to_string(line) + " x\r\n";
  return head + "}\r\n" + std::string(kScenario);
}();

TEST_P(LimitTest, StopsOneByteBeyondTheLargestScenario) {
  for (const std::string& input : {std::string(kScenario), kLargeScenario}) {
    SCOPED_TRACE(input.size());
    writeBytes(folder / "in.snr", input);
    const long long largest = static_cast<long long>(input.size()) - GetParam().belowSize;
    launcher = GetParam().source + " RUMITAKU_TEST_LARGEST_INPUT=" + std::to_string(largest);
    const Result result = run(GetParam().args);
    EXPECT_EQ(result.status, GetParam().status);
    if (GetParam().status == 2) {
      EXPECT_EQ(result.err, kTooLarge);
      EXPECT_EQ(result.out, "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, LimitTest, ::testing::ValuesIn(kLimitRows),
                         rumitaku::test::RowName());

// An endless input ends in the too-large failure, not in memory running out.
TEST_F(CliTest, EndlessStandardInputStopsAtTheLargestScenario) {
  const std::pair<std::string, std::string> sources[] = {
      {"", "- </dev/zero"}, {"cat /dev/zero |", "-"}, {"yes ConditionalEvent |", "-"}};
  for (const auto& [source, args] : sources) {
    SCOPED_TRACE(source + args);
    launcher = source + " RUMITAKU_TEST_LARGEST_INPUT=20000000";
    const Result result = run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, kTooLarge);
    EXPECT_EQ(result.out, "");
  }
}

// The test's limit only lowers the largest size; anything else leaves it.
TEST_F(CliTest, ALimitThatIsNoSizeLeavesTheLargestAsItIs) {
  for (const char* limit : {"", "abc", "12x", "-1", "+1", " 1", "99999999999999999999999"}) {
    SCOPED_TRACE(limit);
    launcher = std::string("RUMITAKU_TEST_LARGEST_INPUT='") + limit + "'";
    const Result result = run("- <a.snr");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kRenumbered);
  }
}

// No standard input at all is not an empty scenario.
// Nor is one that cannot be read from (opened for writing only).
TEST_F(CliTest, AClosedStandardInputIsAnError) {
  for (const char* input : {"<&-", "0>/dev/null"}) {
    SCOPED_TRACE(input);
    const Result result = run("-", std::string(input) + " >out.txt 2>err.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "rumitaku-cli: 標準入力を読み込めませんでした（標準入力が閉じています）。\n");
  }
}

// One run that reads standard input and must end with nothing on a captured stdout.
struct PipeRow {
  const char* name;
  std::string input;  // what standard input holds
  // Writing to /dev/full fails as on a full disk. That row makes no out.txt, so its captured
  // stdout is empty as well.
  std::string redirections;
  int status;
  std::string errStart;
};

const PipeRow kPipeRows[] = {
    {"Warning",
     [] {
       // Renames the second event to the first one's name; the brace in the search skips the
       // reference "Next : Close".
       std::string text(kScenario);
       return text.replace(text.find("Close {"), 5, "Open ");
     }(),
     ">out.txt 2>err.txt", 1, "条件イベント名「Open」が複数あるため"},
    {"Refusal", "\x81\r\n", ">out.txt 2>err.txt", 1, "シナリオファイルの1行目に"},
    {"Failure", "ConditionalEvent {\r\n{ Condition { Logic\r\n", ">out.txt 2>err.txt", 2,
     "想定外エラー。残念。\n"},
    {"FullStdout", std::string(kScenario), ">/dev/full 2>err.txt", 2,
     std::string(kSummary) +
         "rumitaku-cli: "
         "結果を標準出力に書き出せませんでした（ディスクの空き容量が足りません）。\n"},
};

class PipeTest : public CliTest, public ::testing::WithParamInterface<PipeRow> {};

TEST_P(PipeTest, StdoutHoldsTheResultOrNothing) {
  // in.txt belongs to the test and is not a capture file, so run leaves it and the listing below
  // must show it.
  writeBytes(folder / "in.txt", GetParam().input);
  const Result result = run("- <in.txt", GetParam().redirections);
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_EQ(result.out, "");
  // Only the beginning is compared, because the messages go on with details that a row does not
  // spell out.
  EXPECT_TRUE(result.err.starts_with(GetParam().errStart)) << result.err;
  EXPECT_EQ(folder.listing(), "a.snr in.txt");
}

INSTANTIATE_TEST_SUITE_P(Rows, PipeTest, ::testing::ValuesIn(kPipeRows), rumitaku::test::RowName());

// Status 3 means that a run would change something. The numbers are not a ranking: a warning, 1,
// wins over 3.
struct CheckRow {
  const char* name;
  std::string args;  // a.snr is not numbered yet; n.snr is, from 0
  int status;
  std::string out;
  std::string err;
};

const CheckRow kCheckRows[] = {
    {"Numbered", "--check n.snr", 0, "", ""},
    {"NotNumbered", "--check a.snr", 3, "a.snr: 振り直すと内容が変わります。\n", ""},
    {"NumberedFromAnotherStart", "--check --start 5 n.snr", 3,
     "n.snr: 振り直すと内容が変わります。\n", ""},
    {"FolderNamesEachThatWouldChange", "--check .", 3, "./a.snr: 振り直すと内容が変わります。\n",
     ""},
    {"AWarningOutranksAChange", "--check a.snr gone.snr n.snr", 1,
     "a.snr: 振り直すと内容が変わります。\n",
     "gone.snr: シナリオファイルが存在しません\n「gone.snr」\n"},
    {"StandardInputNumbered", "--check - <n.snr", 0, "", ""},
    {"StandardInputNotNumbered", "--check - <a.snr", 3, "標準入力: 振り直すと内容が変わります。\n",
     ""},
    // An output beside its scenario is checked like any file: nothing is written.
    {"AnOutputBesideItsScenario", "--check a.snr a_rnm.snr", 3,
     "a.snr: 振り直すと内容が変わります。\n", ""},
};

class CheckTest : public CliTest, public ::testing::WithParamInterface<CheckRow> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    writeBytes(folder / "n.snr", kRenumbered);
    // Already numbered, so when named beside a.snr it adds neither a line nor a warning. A real
    // run would refuse it there, since a.snr's output would replace it.
    writeBytes(folder / "a_rnm.snr", kRenumbered);
  }
};

TEST_P(CheckTest, WritesNothingAndTellsWhatWouldChange) {
  const CheckRow& row = GetParam();
  const Result result = run(row.args);
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(result.out, row.out);
  EXPECT_EQ(result.err, row.err);
  // Exactly the three files that SetUp made: no n_rnm.snr, whatever the row.
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr n.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckTest, ::testing::ValuesIn(kCheckRows),
                         rumitaku::test::RowName());

}  // namespace
}  // namespace rumitaku::cli::test

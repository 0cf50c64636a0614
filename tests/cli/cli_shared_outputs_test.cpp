// Two scenarios of one run never write one file: the later one is refused. An
// input that is another input's new file is skipped with a note, whatever the
// order and whether it exists yet: the run makes it anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/cli_process.h"
#include "tests/support/row_name.h"

namespace rumitaku::cli::test {
namespace {

using rumitaku::test::readBytes;
using rumitaku::test::writeBytes;

// One event, so that its result tells it from kScenario's.
constexpr std::string_view kOther =
    "ConditionalEvent {\r\n\tSolo {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n}"
    "\r\n";
// A lone CE_0000 shows that a_rnm.snr was made from kOther; kRenumbered in its place means
// kScenario.
constexpr std::string_view kOtherRenumbered =
    "ConditionalEvent {\r\n\tCE_0000 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic "
    "{\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

// Follows the refused file's name and ": " in a row. It holds the paths as spelled a.snr and
// a_rnm.snr, so a row that spells them otherwise writes its text out.
constexpr const char* kSameAsA =
    "新しいファイル「a_rnm.snr」は「a.snr」の新しいファイルと同じになるため、"
    "このファイルは処理しません。\n";
// The note for an input that is skipped, which leaves the status at 0, unlike the refusal above,
// which gives 1.
constexpr const char* kReplacedByA =
    "このファイルは「a.snr」の新しいファイルで置き換えられるため、処理しません。\n";

struct SharedRow {
  const char* name;
  std::string args;  // a.snr (kScenario) is there; a.txt and a_rnm.snr hold kOther
  int status;
  std::string err;
  // A view, so it must point at text that outlives the rows, such as the constants above.
  std::string_view aOutput;  // a_rnm.snr afterwards
  std::string listing;
};

// a.snr and a.txt both lead to a_rnm.snr, so the later one is refused. Paths are matched by the
// file they reach, not by spelling: ./a.snr counts as a.snr, and link.snr as the output it points
// to. An input that fails claims no output, so after gone.snr the file a.txt still makes
// a_rnm.snr. Under --check and --dry-run a_rnm.snr must keep kOther as it was.
const SharedRow kSharedRows[] = {
    {"OtherExtensionSameOutput", "a.snr a.txt", 1, std::string("a.txt: ") + kSameAsA, kRenumbered,
     "a.snr a.txt a_rnm.snr"},
    {"SameFileTwice", "a.snr ./a.snr", 1,
     "./a.snr: 新しいファイル「./a_rnm.snr」は「a.snr」の新しいファイルと同じになるため、"
     "このファイルは処理しません。\n",
     kRenumbered, "a.snr a.txt a_rnm.snr"},
    {"EarlierOutputNamedLater", "a.snr a_rnm.snr", 0, std::string("a_rnm.snr: ") + kReplacedByA,
     kRenumbered, "a.snr a.txt a_rnm.snr"},
    {"EarlierOutputNamedFirst", "a_rnm.snr a.snr", 0, std::string("a_rnm.snr: ") + kReplacedByA,
     kRenumbered, "a.snr a.txt a_rnm.snr"},
    {"LinkToAnEarlierOutput", "a.snr link.snr", 0, std::string("link.snr: ") + kReplacedByA,
     kRenumbered, "a.snr a.txt a_rnm.snr link.snr"},
    {"OutputOfARefusedInputIsStillMade", "a.snr a.txt a_rnm.snr", 1,
     std::string("a.txt: ") + kSameAsA + "a_rnm.snr: " + kReplacedByA, kRenumbered,
     "a.snr a.txt a_rnm.snr"},
    {"CheckReadsTheOutputAsItStands", "--check a.snr a_rnm.snr", 3, "", kOther,
     "a.snr a.txt a_rnm.snr"},
    {"MissingFirstMakesNothing", "gone.snr a.txt", 1,
     "gone.snr: シナリオファイルが存在しません\n「gone.snr」\n", kOtherRenumbered,
     "a.snr a.txt a_rnm.snr"},
    {"DryRunRefusesAsARunWould", "--dry-run a.snr a.txt", 1,
     std::string("a.snr: 条件イベント 2 個を CE_0000〜CE_0001 に振り直します"
                 "（名前をそのまま残したサブルーチン 0 個）。\na.txt: ") +
         kSameAsA,
     kOther, "a.snr a.txt a_rnm.snr"},
};

class SharedOutputTest : public CliTest, public ::testing::WithParamInterface<SharedRow> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    writeBytes(folder / "a.txt", kOther);
    writeBytes(folder / "a_rnm.snr", kOther);
    // Made only for the row that names it, as the link would otherwise show up in every listing.
    if (GetParam().args.find("link.snr") != std::string::npos) {
      std::filesystem::create_symlink("a_rnm.snr", folder / "link.snr");
    }
  }
};

TEST_P(SharedOutputTest, TheLaterIsRefusedAndWritesNothing) {
  const SharedRow& row = GetParam();
  const Result result = run(row.args);
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(result.err, row.err);
  // Tells who wrote last: kRenumbered for a.snr, kOtherRenumbered for a.txt, and kOther when
  // nothing was written.
  EXPECT_EQ(readBytes(folder / "a_rnm.snr"), row.aOutput);
  EXPECT_EQ(folder.listing(), row.listing);
}

INSTANTIATE_TEST_SUITE_P(Rows, SharedOutputTest, ::testing::ValuesIn(kSharedRows),
                         rumitaku::test::RowName());

// Only x.snr is there at first: x_rnm.snr, named too, is what the run makes.
struct NotYetRow {
  const char* name;
  std::string args;
  int status;
  std::string err;
  std::string listing;
};

constexpr const char* kMadeByX =
    "このファイルは「x.snr」の新しいファイルで置き換えられるため、処理しません。\n";

// The skip depends on the planned output, not on a file being there, so both orders and the dry
// run give the same note. gone.snr is missing and will make nothing, so gone_rnm.snr is reported
// as missing itself instead of being skipped.
const NotYetRow kNotYetRows[] = {
    {"NamedAfterItsMaker", "x.snr x_rnm.snr", 0, std::string("x_rnm.snr: ") + kMadeByX,
     "a.snr x.snr x_rnm.snr"},
    {"NamedBeforeItsMaker", "x_rnm.snr x.snr", 0, std::string("x_rnm.snr: ") + kMadeByX,
     "a.snr x.snr x_rnm.snr"},
    {"SpelledOtherwise", "./x.snr x_rnm.snr", 0,
     "x_rnm.snr: このファイルは「./x.snr」の新しいファイルで置き換えられるため、処理しません。\n",
     "a.snr x.snr x_rnm.snr"},
    {"DryRunSkipsItToo", "--dry-run x.snr x_rnm.snr", 0,
     "x.snr: 条件イベント 2 個を CE_0000〜CE_0001 に振り直します（名前をそのまま残したサブルーチン"
     " 0 個）。\nx_rnm.snr: " +
         std::string(kMadeByX),
     "a.snr x.snr"},
    {"AMissingInputMakesNothing", "gone.snr gone_rnm.snr", 1,
     "gone.snr: シナリオファイルが存在しません\n「gone.snr」\ngone_rnm.snr: "
     "シナリオファイルが存在しません\n"
     "「gone_rnm.snr」\n",
     "a.snr x.snr"},
};

class NotYetMadeTest : public CliTest, public ::testing::WithParamInterface<NotYetRow> {};

TEST_P(NotYetMadeTest, IsSkippedWithANote) {
  writeBytes(folder / "x.snr", kScenario);
  const Result result = run(GetParam().args);
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(folder.listing(), GetParam().listing);
  // The expected listing doubles as the switch: the dry-run and missing-input rows do not name
  // x_rnm.snr and have no content to compare.
  if (GetParam().listing.find("x_rnm.snr") != std::string::npos) {
    EXPECT_EQ(readBytes(folder / "x_rnm.snr"), kRenumbered);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, NotYetMadeTest, ::testing::ValuesIn(kNotYetRows),
                         rumitaku::test::RowName());

// The manual's "rumitaku-cli *.snr || exit 1", run again over its own outputs:
// each output is made anew from its scenario, not renumbered itself.
TEST_F(CliTest, AGlobRunTwiceRemakesTheOutputsAndSucceeds) {
  // Differs from a.snr, so outputs swapped between the two would be noticed.
  writeBytes(folder / "b.snr", kOther);
  // The shell expands the glob after the cd, here to a.snr and b.snr. Any status but 0 would
  // become 1 through "|| exit 1".
  const Result first = run("*.snr", ">out.txt 2>err.txt || exit 1");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.err, "");
  // Now the glob also matches a_rnm.snr and b_rnm.snr. Both are skipped with a note, and the
  // status must stay 0 for the manual's command to succeed.
  const Result second = run("*.snr", ">out.txt 2>err.txt || exit 1");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(
      second.err,
      "a_rnm.snr: このファイルは「a.snr」の新しいファイルで置き換えられるため、処理しません。\n"
      "b_rnm.snr: このファイルは「b.snr」の新しいファイルで置き換えられるため、処理しません。\n");
  // No a_rnm_rnm.snr or b_rnm_rnm.snr: the outputs were not taken as scenarios.
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr b.snr b_rnm.snr");
  EXPECT_EQ(readBytes(folder / "a_rnm.snr"), kRenumbered);
  EXPECT_EQ(readBytes(folder / "b_rnm.snr"), kOtherRenumbered);
}

// x.SNR and x.snr both make x_rnm.snr: the first in name order runs.
TEST_F(CliTest, AFolderOfNamesDifferingInCaseRunsTheFirstOnly) {
  std::filesystem::create_directories(folder / "scn");
  // The names tie when case is ignored, and "S" comes before "s" in byte order, so x.SNR runs and
  // x.snr is refused. This needs a file system that keeps the two apart.
  writeBytes(folder / "scn" / "x.SNR", kScenario);
  writeBytes(folder / "scn" / "x.snr", kOther);
  const Result result = run("scn");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, successOut("scn/x_rnm.snr"));
  EXPECT_EQ(
      result.err,
      "scn/x.snr: 新しいファイル「scn/x_rnm.snr」は「scn/x.SNR」の新しいファイルと同じになるため"
      "、このファイルは処理しません。\n");
  // Two events, so the content is that of x.SNR and the refused x.snr did not write over it.
  EXPECT_EQ(readBytes(folder / "scn" / "x_rnm.snr"), kRenumbered);
}

}  // namespace
}  // namespace rumitaku::cli::test

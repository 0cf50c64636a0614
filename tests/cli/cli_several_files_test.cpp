// Several scenarios and folders in one command: each on its own, in order,
// the most serious outcome as the exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"
#include "tests/support/row_name.h"

namespace rumitaku::cli::test {
namespace {

using rumitaku::test::readBytes;
using rumitaku::test::writeBytes;

// Gives patterns for expectLines, not exact text: the last line ends in "*", so its tail is not
// compared. The range is fixed at CE_0000〜CE_0001, so this fits only a kScenario run numbered from
// 0.
std::vector<std::string> successLines(const std::string& output) {
  return {"条件イベントIDを整列させたファイルを生成しました。",
          "新しいファイルは " + output + " です。", "条件イベント 2 個を CE_0000〜CE_0001 に*"};
}

// Chains the line lists in the order given, which is the order the run must print them in.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct SeveralRow {
  const char* name;
  std::string args;  // a.snr is there already; b.snr, dup.snr and bad.snr too
  int status;
  std::vector<std::string> out;
  std::vector<std::string> err;
  std::string listing;  // the folder afterwards
};

const SeveralRow kSeveralRows[] = {
    {"AllGood",
     "a.snr b.snr",
     0,
     join({successLines("a_rnm.snr"), successLines("b_rnm.snr")}),
     {},
     "a.snr a_rnm.snr b.snr b_rnm.snr bad.snr dup.snr"},
    {"OneMissingInTheMiddle",
     "a.snr gone.snr b.snr",
     1,
     join({successLines("a_rnm.snr"), successLines("b_rnm.snr")}),
     {"gone.snr: シナリオファイルが存在しません", "「gone.snr」"},
     "a.snr a_rnm.snr b.snr b_rnm.snr bad.snr dup.snr"},
    {"NameConflict",
     "dup.snr a.snr",
     1,
     successLines("a_rnm.snr"),
     {"dup.snr: 条件イベント名「Open」が複数あるため*", "この名前の条件イベントは 2行目と9行目 *"},
     "a.snr a_rnm.snr b.snr bad.snr dup.snr"},
    {"Failure",
     "a.snr bad.snr b.snr",
     2,
     join({successLines("a_rnm.snr"), successLines("b_rnm.snr")}),
     {"bad.snr: 想定外エラー。残念。", "条件イベントの名前を読み取れません*"},
     "a.snr a_rnm.snr b.snr b_rnm.snr bad.snr dup.snr"},
    {"FailureOutranksAnEarlierWarning",
     "gone.snr bad.snr",
     2,
     {},
     {"gone.snr: シナリオファイルが存在しません", "「gone.snr」", "bad.snr: 想定外エラー。残念。",
      "*"},
     "a.snr b.snr bad.snr dup.snr"},
    {"WarningAfterAFailureStillShown",
     "bad.snr dup.snr",
     2,
     {},
     {"bad.snr: 想定外エラー。残念。", "*", "dup.snr: 条件イベント名*", "この名前の*"},
     "a.snr b.snr bad.snr dup.snr"},
    {"DryRunNamesEachFileAboveItsPlan",
     "--dry-run a.snr gone.snr b.snr",
     1,
     {"==> a.snr <==", "Open\tCE_0000\t1 か所：行 2", "Close\tCE_0001\t2 か所：行 6, 9",
      "==> b.snr <==", "Open\tCE_0000\t1 か所：行 2", "Close\tCE_0001\t2 か所：行 6, 9"},
     {"a.snr: 条件イベント 2 個を CE_0000〜CE_0001 に振り直します*",
      "gone.snr: シナリオファイルが存在しません", "「gone.snr」",
      "b.snr: 条件イベント 2 個を CE_0000〜CE_0001 に振り直します*"},
     "a.snr b.snr bad.snr dup.snr"},
    {"OptionsHoldForEveryFile",
     "--start 40 a.snr b.snr",
     0,
     {"*", "*", "条件イベント 2 個を CE_0040〜CE_0041 に*", "*", "*",
      "条件イベント 2 個を CE_0040〜CE_0041 に*"},
     {},
     "a.snr a_rnm.snr b.snr b_rnm.snr bad.snr dup.snr"},
};

class SeveralFilesTest : public CliTest, public ::testing::WithParamInterface<SeveralRow> {
 protected:
  // The base must run first, as it writes the a.snr that the rows take for granted. A file added
  // here also has to be added to the listing of every row.
  void SetUp() override {
    CliTest::SetUp();
    writeBytes(folder / "b.snr", kScenario);
    writeBytes(folder / "dup.snr", kDuplicateNames);
    writeBytes(folder / "bad.snr", kUnreadable);
  }
};

// The listing is compared whole, so an output made for a refused or unreadable input fails the
// row, as does a missing one.
TEST_P(SeveralFilesTest, RunsEachInOrder) {
  const SeveralRow& row = GetParam();
  const Result result = run(row.args);
  EXPECT_EQ(result.status, row.status);
  expectLines(result.out, row.out);
  expectLines(result.err, row.err);
  EXPECT_EQ(folder.listing(), row.listing);
  // Rows that make no b_rnm.snr skip the content check; the listing has already shown whether it
  // should be there. With --start 40 the names begin at CE_0040, so kRenumbered would not match.
  if (std::filesystem::exists(folder / "b_rnm.snr") &&
      row.args.find("--start") == std::string::npos) {
    EXPECT_EQ(readBytes(folder / "b_rnm.snr"), kRenumbered);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SeveralFilesTest, ::testing::ValuesIn(kSeveralRows),
                         rumitaku::test::RowName());

// A folder of scenarios as a user has it after an earlier run: the outputs and
// other files beside the scenarios, and a folder inside.
class FolderTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::filesystem::create_directories(folder / "scn" / "inner");
    // Written as b, a, C, so neither creation order nor plain byte order, which puts C first,
    // matches the expected a, b, C.
    writeBytes(folder / "scn" / "b.snr", kScenario);
    writeBytes(folder / "scn" / "a.snr", kScenario);
    writeBytes(folder / "scn" / "C.SNR", kScenario);
    writeBytes(folder / "scn" / "a_rnm.snr", "earlier output");
    writeBytes(folder / "scn" / "old_RNM.SNR", "earlier output, named in capitals");
    writeBytes(folder / "scn" / "notes.txt", "not a scenario");
    writeBytes(folder / "scn" / "inner" / "d.snr", kScenario);
    // A folder whose name ends like a scenario's: it must not be taken for one.
    std::filesystem::create_directories(folder / "scn" / "folder.snr");
    std::filesystem::create_directories(folder / "empty");
  }
};

// stdout must hold exactly three groups, so a fourth scenario taken from inner, folder.snr or an
// earlier output would break the line count. C.SNR gives C_rnm.snr: the stem keeps its case and
// the new extension is in small letters.
TEST_F(FolderTest, RenumbersEveryScenarioDirectlyInItInNameOrder) {
  const Result result = run("scn");
  EXPECT_EQ(result.status, 0);
  expectLines(result.out, join({successLines("scn/a_rnm.snr"), successLines("scn/b_rnm.snr"),
                                successLines("scn/C_rnm.snr")}));
  EXPECT_EQ(result.err, "");
  // a_rnm.snr held "earlier output" before the run, so this also shows that an old output is
  // replaced.
  for (const char* output : {"C_rnm.snr", "a_rnm.snr", "b_rnm.snr"}) {
    EXPECT_EQ(readBytes(folder / "scn" / output), kRenumbered) << output;
  }
  EXPECT_EQ(readBytes(folder / "scn" / "old_RNM.SNR"), "earlier output, named in capitals");
  EXPECT_FALSE(std::filesystem::exists(folder / "scn" / "a_rnm_rnm.snr"));
  EXPECT_FALSE(std::filesystem::exists(folder / "scn" / "notes_rnm.snr"));
  EXPECT_FALSE(std::filesystem::exists(folder / "scn" / "inner" / "d_rnm.snr"));
}

TEST_F(FolderTest, DryRunOfAFolderNamesEachScenario) {
  const Result result = run("--dry-run scn");
  EXPECT_EQ(result.status, 0);
  // Each heading is followed by two lines, one for each event of kScenario; their text is left
  // open here, as a row above checks it in full.
  expectLines(result.out, {"==> scn/a.snr <==", "*", "*", "==> scn/b.snr <==", "*", "*",
                           "==> scn/C.SNR <==", "*", "*"});
}

// Case plays no part in the order (_ comes before the letters, as in lower case);
// names that differ only in case, which this file system keeps apart, keep one order.
TEST_F(FolderTest, NameOrderIsBlindToCaseAndStableForNamesDifferingOnlyInIt) {
  std::filesystem::create_directories(folder / "mixed");
  // The order of writing differs from the expected one. "_" (0x5F) sorts before "b" (0x62) but
  // after "B" (0x42), so a_b before ab holds only when names are compared in lower case. The three
  // spellings of dup tie there, and the expected DUP, Dup, dup is their byte order.
  for (const char* name : {"Upper.SNR", "dup.snr", "ab.snr", "DUP.snr", "a_b.snr", "Dup.snr"}) {
    writeBytes(folder / "mixed" / name, kScenario);
  }
  const Result result = run("--dry-run mixed");
  EXPECT_EQ(result.status, 0);
  expectLines(result.out, {"==> mixed/a_b.snr <==", "*", "*", "==> mixed/ab.snr <==", "*", "*",
                           "==> mixed/DUP.snr <==", "*", "*", "==> mixed/Dup.snr <==", "*", "*",
                           "==> mixed/dup.snr <==", "*", "*", "==> mixed/Upper.SNR <==", "*", "*"});
}

TEST_F(FolderTest, ANamedOutputIsTakenAsGiven) {
  // Replaces the "earlier output" text from SetUp with a real scenario, so that there is something
  // to renumber. Named directly, the file is not passed over as it is when its folder is given.
  writeBytes(folder / "scn" / "a_rnm.snr", kScenario);
  const Result result = run("scn/a_rnm.snr");
  EXPECT_EQ(result.status, 0);
  expectLines(result.out, successLines("scn/a_rnm_rnm.snr"));
  EXPECT_EQ(readBytes(folder / "scn" / "a_rnm_rnm.snr"), kRenumbered);
}

// The warning for the empty folder sets the status to 1, yet a.snr after it is still renumbered.
TEST_F(FolderTest, AFolderWithoutScenariosIsAWarningAndTheRestGoesOn) {
  const Result result = run("empty a.snr");
  EXPECT_EQ(result.status, 1);
  expectLines(result.err, {"フォルダー「empty」にシナリオファイル（.snr）がありません。"});
  expectLines(result.out, successLines("a_rnm.snr"));
}

// Listing needs read permission; looking inside (to see it is a folder) does not.
TEST_F(FolderTest, AFolderThatCannotBeListedSaysWhyAndTheRestGoesOn) {
  std::filesystem::create_directories(folder / "locked");
  writeBytes(folder / "locked" / "x.snr", kScenario);
  // Opened to everyone because the run may belong to another user, who must create a_rnm.snr here.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  // Write and search rights without read: the owner can reach names inside but cannot list them.
  std::filesystem::permissions(
      folder / "locked", std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
  // Root reads every folder: the run is nobody's then, in a folder nobody may write.
  if (::geteuid() == 0) launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  const Result result = run("locked a.snr");
  // Given back before the checks, so that the folder can be listed and emptied again even when one
  // of them fails.
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "フォルダー「locked」の中を読み取れません（アクセスが許可されていません）。\n");
  expectLines(result.out, successLines("a_rnm.snr"));
}

TEST_F(FolderTest, FoldersAndFilesKeepTheirOrder) {
  // The folder is expanded where it stands: d.snr from scn/inner comes between the two files, not
  // after them.
  const Result result = run("a.snr scn/inner scn/b.snr");
  EXPECT_EQ(result.status, 0);
  expectLines(result.out, join({successLines("a_rnm.snr"), successLines("scn/inner/d_rnm.snr"),
                                successLines("scn/b_rnm.snr")}));
}

}  // namespace
}  // namespace rumitaku::cli::test

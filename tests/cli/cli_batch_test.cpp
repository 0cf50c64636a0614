// Many scenarios in one command, run several at once: what stdout and stderr
// show, in one stream together, is each scenario's lines in the order of the
// scenarios, as when they run one after another; the files as they would be.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"
#include "tests/support/row_name.h"

namespace rumitaku::cli::test {
namespace {

using rumitaku::test::readBytes;
using rumitaku::test::writeBytes;

// Far more events than the others: it is begun first and ends last.
constexpr int kBigEvents = 9'000;

// Names of one length, so that none is a part of another.
std::string bigEventName(int event) {
  char name[16];
  std::snprintf(name, sizeof name, "E%05d", event);
  return name;
}

std::string bigScenario() {
  std::string text = "ConditionalEvent {\r\n";
  for (int event = 0; event < kBigEvents; ++event) {
    text.append("\t").append(bigEventName(event));
    text += " {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tMessage : ";
    text.append(300, 'x');
    text += "\r\n";
    text += "\t\t}\r\n\t}\r\n";
  }
  return text + "}\r\n";
}

enum class Kind { Good, Duplicate, Unreadable };
constexpr int kSmallFiles = 30;
Kind kindOf(int file) { return static_cast<Kind>(file % 3); }
std::string smallName(int file) {
  char name[16];
  std::snprintf(name, sizeof name, "f%02d.snr", file);
  return name;
}
std::string outputOf(std::string name) {
  name.resize(name.size() - 4);
  return name.append("_rnm.snr");
}

enum class Mode { Write, DryRun, Check };

// What one small scenario shows, in the one stream, as name shown.
std::vector<std::string> linesOf(Kind kind, const std::string& shown, Mode mode) {
  switch (kind) {
    case Kind::Duplicate:
      return {shown + ": 条件イベント名「Open」が複数あるため*", "この名前の*"};
    case Kind::Unreadable:
      return {shown + ": 想定外エラー。残念。", "条件イベントの名前を読み取れません*"};
    case Kind::Good:
      break;
  }
  switch (mode) {
    case Mode::Write:
      return {"条件イベントIDを整列させたファイルを生成しました。",
              "新しいファイルは " + outputOf(shown) + " です。",
              "条件イベント 2 個を CE_0000〜CE_0001 に*"};
    case Mode::DryRun:
      return {"==> " + shown + " <==", "Open\tCE_0000\t1 か所：行 2",
              "Close\tCE_0001\t2 か所：行 6, 9",
              shown + ": 条件イベント 2 個を CE_0000〜CE_0001 に振り直します*"};
    case Mode::Check:
      return {shown + ": 振り直すと内容が変わります。"};
  }
  return {};
}

std::vector<std::string> bigLines(const std::string& shown, Mode mode) {
  const std::string count = "条件イベント " + std::to_string(kBigEvents) + " 個を*";
  switch (mode) {
    case Mode::Write:
      return {"条件イベントIDを整列させたファイルを生成しました。",
              "新しいファイルは " + outputOf(shown) + " です。", count};
    case Mode::DryRun: {
      std::vector<std::string> lines{"==> " + shown + " <=="};
      for (int event = 0; event < kBigEvents; ++event) {
        lines.push_back(bigEventName(event).append("\tCE_*"));
      }
      lines.push_back(shown + ": " + count);
      return lines;
    }
    case Mode::Check:
      return {shown + ": 振り直すと内容が変わります。"};
  }
  return {};
}

struct BatchRow {
  const char* name;
  Mode mode;
  bool named;  // every scenario on the command line, else the folder
};

const BatchRow kBatchRows[] = {
    {"FolderWrite", Mode::Write, false}, {"FolderDryRun", Mode::DryRun, false},
    {"FolderCheck", Mode::Check, false}, {"NamedWrite", Mode::Write, true},
    {"NamedDryRun", Mode::DryRun, true},
};

class BatchTest : public CliTest, public ::testing::WithParamInterface<BatchRow> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    std::filesystem::create_directories(folder / "batch");
    writeBytes(folder / "batch" / "0big.snr", bigScenario());
    for (int file = 0; file < kSmallFiles; ++file) {
      const Kind kind = kindOf(file);
      writeBytes(folder / "batch" / smallName(file), kind == Kind::Good ? std::string(kScenario)
                                                     : kind == Kind::Duplicate
                                                         ? kDuplicateNames
                                                         : std::string(kUnreadable));
    }
  }
};

TEST_P(BatchTest, ShowsEachScenarioInTurnAsOneAfterAnother) {
  const BatchRow& row = GetParam();
  std::string args = row.mode == Mode::DryRun  ? "--dry-run"
                     : row.mode == Mode::Check ? "--check"
                                               : "";
  if (row.named) {
    args += " batch/0big.snr";
    for (int file = 0; file < kSmallFiles; ++file) args += " batch/" + smallName(file);
  } else {
    args += " batch";
  }
  const Result result = run(args, ">out.txt 2>&1");

  std::vector<std::string> expected = bigLines("batch/0big.snr", row.mode);
  for (int file = 0; file < kSmallFiles; ++file) {
    for (std::string& line : linesOf(kindOf(file), "batch/" + smallName(file), row.mode)) {
      expected.push_back(std::move(line));
    }
  }
  expectLines(result.out, expected);
  EXPECT_EQ(result.status, 2);  // a failure outranks the warnings and the changes
  for (int file = 0; file < kSmallFiles; ++file) {
    const std::filesystem::path output = folder / "batch" / outputOf(smallName(file));
    const bool written = row.mode == Mode::Write && kindOf(file) == Kind::Good;
    ASSERT_EQ(std::filesystem::exists(output), written) << output;
    if (written) {
      EXPECT_EQ(readBytes(output), kRenumbered) << output;
    }
  }
  EXPECT_EQ(std::filesystem::exists(folder / "batch" / "0big_rnm.snr"), row.mode == Mode::Write);
}

INSTANTIATE_TEST_SUITE_P(Rows, BatchTest, ::testing::ValuesIn(kBatchRows),
                         rumitaku::test::RowName());

// Without a failure the status is that of the most serious warning; with
// nothing but changes found, that of a change.
TEST_F(BatchTest, StatusOfManyIsTheMostSeriousInAnyOrder) {
  for (int file = 0; file < kSmallFiles; ++file) {
    if (kindOf(file) == Kind::Unreadable)
      std::filesystem::remove(folder / "batch" / smallName(file));
  }
  EXPECT_EQ(run("batch").status, 1);
  for (int file = 0; file < kSmallFiles; ++file) {
    if (kindOf(file) == Kind::Duplicate)
      std::filesystem::remove(folder / "batch" / smallName(file));
  }
  EXPECT_EQ(run("--check batch").status, 3);
  EXPECT_EQ(run("batch").status, 0);
  EXPECT_EQ(run("--check batch/0big_rnm.snr batch/f00_rnm.snr").status, 0);
}

}  // namespace
}  // namespace rumitaku::cli::test

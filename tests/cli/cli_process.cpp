/*
 * Starts the CLI through the shell, collects its exit status and both streams, and gives tests a
 * line-by-line match for that text. Each run reads its capture files and deletes them, so a later
 * run or folder listing does not meet them.
 */
#include "tests/cli/cli_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace rumitaku::cli::test {
namespace {

// A stream redirected elsewhere leaves no file and reads as empty.
std::string takeFile(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return "";
  std::string bytes = rumitaku::test::readBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace

void expectLines(const std::string& actual, const std::vector<std::string>& expected) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < actual.size();) {
    const std::size_t end = actual.find('\n', start);
    // Without a final newline, end is npos and substr clamps the huge count to the rest; a final
    // newline adds no empty line.
    lines.push_back(actual.substr(start, end - start));
    start = end == std::string::npos ? actual.size() : end + 1;
  }
  // Stops here on a mismatch, since expected[i] below relies on equal counts.
  ASSERT_EQ(lines.size(), expected.size()) << actual;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& want = expected[i];
    if (!want.empty() && want.back() == '*') {
      EXPECT_TRUE(lines[i].starts_with(want.substr(0, want.size() - 1))) << lines[i];
    } else {
      EXPECT_EQ(lines[i], want);
    }
  }
}

std::string successOut(std::string_view output) {
  return "条件イベントIDを整列させたファイルを生成しました。\n新しいファイルは " +
         std::string(output) +
         " です。\n条件イベント 2 個を CE_0000〜CE_0001 に振り直しました"
         "（名前をそのまま残したサブルーチン 0 個）。\n";
}

Result CliTest::run(const std::string& args, const std::string& redirections) {
  const std::string command = "cd '" + folder.path().string() + "' && " + launcher + " '" +
                              RUMITAKU_CLI_PATH + "' " + args + " " + redirections;
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, takeFile(folder / "out.txt"),
          takeFile(folder / "err.txt")};
}

}  // namespace rumitaku::cli::test

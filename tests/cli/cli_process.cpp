#include "tests/cli/cli_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace rumitaku::cli::test {
namespace {

std::string takeFile(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return "";
  std::string bytes = rumitaku::test::readBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace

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

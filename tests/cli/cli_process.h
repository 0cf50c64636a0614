// Runs the real rumitaku-cli through the shell in a fresh folder, and the
// scenarios the console tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace rumitaku::cli::test {

// Two events; Open's logic names Close.
inline constexpr std::string_view kScenario =
    "ConditionalEvent {\r\n"
    "\tOpen {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : Close\r\n\t\t}\r\n\t}\r\n"
    "\tClose {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

// kScenario renumbered from 0.
inline constexpr std::string_view kRenumbered =
    "ConditionalEvent {\r\n"
    "\tCE_0000 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext : "
    "CE_0001\r\n\t\t}\r\n\t}\r\n"
    "\tCE_0001 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

// The same events twice: the name check refuses it with a warning.
inline const std::string kDuplicateNames = [] {
  std::string text(kScenario);
  text.replace(text.find("Close {"), 5, "Open ");
  return text;
}();

// An event whose name line is its brace: a failure of the scan, not a refusal.
inline constexpr std::string_view kUnreadable =
    "ConditionalEvent {\r\n{\r\nCondition {\r\nLogic\r\n";

// Lines of text must match one by one; an expected line ending in "*" stands
// for every line that begins with what comes before it.
void expectLines(const std::string& actual, const std::vector<std::string>& expected);

// What a run of kScenario from 0 prints on stdout for the output named.
std::string successOut(std::string_view output);

struct Result {
  int status;  // the exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { rumitaku::test::writeBytes(folder / "a.snr", kScenario); }

  // args and redirections go into a shell command line as they stand: keep
  // them simple. stdout and stderr land in out.txt and err.txt unless the
  // redirections say otherwise; both files are removed afterwards.
  Result run(const std::string& args, const std::string& redirections = ">out.txt 2>err.txt");

  rumitaku::test::TempFolder folder;
  // Put in front of the program on the command line (setpriv, env …).
  std::string launcher;
};

}  // namespace rumitaku::cli::test

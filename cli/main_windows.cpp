#include <filesystem>
#include <vector>

#include "cli/cli.h"

// wmain receives the command line as UTF-16, so a Japanese file name typed in
// cmd.exe or dropped onto the program arrives intact, whatever the code page.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::filesystem::path> args(argv + 1, argv + argc);
  return rumitaku::cli::runCli(args);
}

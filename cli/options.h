// The command line of rumitaku-cli, checked and turned into what to run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "renumber/run.h"

namespace rumitaku::cli {

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
  std::u16string reason;
};

// The input "-": the scenario from standard input, the result to standard output.
inline const std::filesystem::path kStandardStreams = "-";

// The options as the console gives them to every run.
struct ConsoleOptions {
  std::int32_t startNumber = 0;  // 0 to 9999, checked here
  bool includeSubroutines = false;
  // What becomes of each scenario: its new file, its plan (--dry-run), the
  // answer of --check, or for "-" its bytes on standard output.
  Destination destination = NewFileBeside{};
};

// The same options for every input; an input is a scenario or a folder of them.
struct RunInputs {
  ConsoleOptions options;
  std::vector<std::filesystem::path> inputs;
};

// What the command line asks for: runs, help, the version, or nothing valid.
using Command = std::variant<RunInputs, ShowHelp, ShowVersion, UsageError>;

Command parseCommandLine(const std::vector<std::filesystem::path>& args);

inline constexpr std::u16string_view kUsage =
    u"使い方: rumitaku-cli [--start 番号] [--include-subroutines] [--dry-run|--check]\n"
    u"                     ファイル… | -";

}  // namespace rumitaku::cli

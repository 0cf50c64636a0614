// The command line of rumitaku-cli, checked and turned into what to run.
#pragma once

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

// The same options for every input; an input is a scenario or a folder of them.
struct RunInputs {
  RenumberRequest options;  // scenarioPath left empty
  std::vector<std::filesystem::path> inputs;
};

// What the command line asks for: runs, help, the version, or nothing valid.
using Command = std::variant<RunInputs, ShowHelp, ShowVersion, UsageError>;

Command parseCommandLine(const std::vector<std::filesystem::path>& args);

inline constexpr std::u16string_view kUsage =
    u"使い方: rumitaku-cli [--start 番号] [--include-subroutines] [--dry-run|--check]\n"
    u"                     ファイル… | -";

}  // namespace rumitaku::cli

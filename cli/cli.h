// rumitaku-cli: the renumbering run for scripts and batch work.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rumitaku::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWarning = 1;
inline constexpr int kExitFailure = 2;
inline constexpr int kExitWouldChange = 3;  // --check: a scenario is not numbered as a run would
inline constexpr int kExitUsage = 64;

// How the scenarios (and folders) of one command ended.
struct Tally {
  int runs = 0;
  int written = 0;
  int warned = 0;  // refused with a warning
  int failed = 0;
};

// Runs the command with its arguments (without the program name), each held
// in a path so that it keeps the system's own spelling until it is used.
// ProcessEnds: the program ends once the command has, so that a single run
// leaves what it made to the system, which takes it back at the exit.
enum class AfterTheCommand { ProcessGoesOn, ProcessEnds };
int runCli(const std::vector<std::filesystem::path>& args,
           AfterTheCommand after = AfterTheCommand::ProcessGoesOn);
int runCli(const std::vector<std::filesystem::path>& args, Tally& tally,
           AfterTheCommand after = AfterTheCommand::ProcessGoesOn);

}  // namespace rumitaku::cli

// rumitaku-cli: the renumbering run for scripts and batch work.
#pragma once

#include <filesystem>
#include <vector>

namespace rumitaku::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWarning = 1;
inline constexpr int kExitFailure = 2;
inline constexpr int kExitWouldChange = 3;  // --check: a scenario is not numbered as a run would
inline constexpr int kExitUsage = 64;

// Runs the command with its arguments (without the program name), each held
// in a path so that it keeps the system's own spelling until it is used.
int runCli(const std::vector<std::filesystem::path>& args);

}  // namespace rumitaku::cli

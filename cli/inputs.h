// The scenarios that the inputs of the command line stand for.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "cli/console_problem.h"

namespace rumitaku::cli {

// One entry per scenario to run, or one per folder that gives none.
struct Job {
  std::filesystem::path scenario;         // empty for a folder's problem
  bool fromFolder = false;                // found by listing a folder, not named
  std::optional<ConsoleProblem> problem;  // why the folder gives none, or the scenario must not run
};

// A folder stands for every *.snr directly in it (any case), in name order,
// except the tool's own outputs (*_rnm.snr); any other input is taken as given.
std::vector<Job> jobsFor(const std::vector<std::filesystem::path>& inputs);

}  // namespace rumitaku::cli

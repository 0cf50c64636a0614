// The scenarios that the inputs of the command line stand for.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rumitaku::cli {

// One entry per scenario to run, or one per folder that gives none.
struct Job {
  std::filesystem::path scenario;  // empty for a folder's problem
  bool fromFolder = false;         // found by listing a folder, not named
  std::u16string folderProblem;    // why a folder gives no scenario
  bool problemIsFailure = false;   // the folder could not be read, rather than held none
  std::u16string refusal;          // why the scenario must not run in this run, a warning
};

// A folder stands for every *.snr directly in it (any case), in name order,
// except the tool's own outputs (*_rnm.snr); any other input is taken as given.
std::vector<Job> jobsFor(const std::vector<std::filesystem::path>& inputs);

}  // namespace rumitaku::cli

// What stops one input of a console run before the core runs it, as facts: a
// folder that cannot be listed (a file problem) or holds no scenario, and the
// inputs that clash with another input of the same run. cli.cpp decides how
// heavy each is; console_words.cpp alone puts them into words.
#pragma once

#include <filesystem>
#include <variant>

#include "renumber/file_problem.h"

namespace rumitaku::cli {

struct FolderWithoutScenarios {
  std::filesystem::path folder;
};
// The input's new file is also the new file of an earlier input, first.
struct SharedOutput {
  std::filesystem::path output;
  std::filesystem::path first;
};
// The input is itself the new file of another input of the run, maker.
struct OutputOfAnotherInput {
  std::filesystem::path maker;
};

using ConsoleProblem =
    std::variant<FileProblem, FolderWithoutScenarios, SharedOutput, OutputOfAnotherInput>;

}  // namespace rumitaku::cli

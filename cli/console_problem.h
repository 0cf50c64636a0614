// What stops one input of a console run before the core runs it, as facts: a
// folder that cannot be listed (a file problem) or holds no scenario, and the
// inputs that clash with another input of the same run (the core finds those).
// cli.cpp decides how heavy each is; console_words.cpp puts them into words.
#pragma once

#include <filesystem>
#include <variant>

#include "renumber/file_problem.h"
#include "renumber/shared_outputs.h"

namespace rumitaku::cli {

struct FolderWithoutScenarios {
  std::filesystem::path folder;
};
using ConsoleProblem = std::variant<FileProblem, FolderWithoutScenarios, InputClash>;

}  // namespace rumitaku::cli

// No two scenarios of one run of several write one file: which inputs clash
// with another input of the run, as facts. The front ends decide what each
// weighs; messages.cpp puts them into words.
#pragma once

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

namespace rumitaku {

// The input's new file is also the new file of an earlier input, first.
struct SharedOutput {
  std::filesystem::path output;
  std::filesystem::path first;
};
// The input is itself the new file of another input of the run, maker.
struct OutputOfAnotherInput {
  std::filesystem::path maker;
};

using InputClash = std::variant<SharedOutput, OutputOfAnotherInput>;

// Before anything is written, one entry per input in their order: for an input
// that is the new file of another input (it need not exist yet), that input;
// for a scenario whose new file an earlier scenario makes too, that earlier
// one, which keeps its run; nothing for the others. An empty path stands for
// an input not to look at and clashes with none.
std::vector<std::optional<InputClash>> clashesOf(const std::vector<std::filesystem::path>& inputs);

}  // namespace rumitaku

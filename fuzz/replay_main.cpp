// Feeds every file named on the command line, or held by a folder named there,
// to the fuzz target once on each kernel set of this processor: the corpus and
// saved crashes as an ordinary test, through every kernel.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "renumber/bytes/kernel_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& arg) {
  std::vector<std::filesystem::path> inputs;
  if (std::filesystem::is_directory(arg)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else {
    inputs.push_back(arg);
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<char>> inputs;
  for (int i = 1; i < argc; ++i) {
    for (const auto& input : inputsOf(argv[i])) {
      std::ifstream in(input, std::ios::binary);
      inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  for (const rumitaku::bytes::KernelSet& kernels : rumitaku::bytes::availableKernelSets()) {
    const rumitaku::bytes::ForcedKernelSet forced(kernels);
    for (const std::vector<char>& bytes : inputs) {
      // Empty input still gets a valid pointer, as under libFuzzer.
      static const std::uint8_t kEmpty = 0;
      LLVMFuzzerTestOneInput(
          bytes.empty() ? &kEmpty : reinterpret_cast<const std::uint8_t*>(bytes.data()),
          bytes.size());
    }
    std::printf("replayed %zu inputs on the kernels %s\n", inputs.size(), kernels.name);
  }
  return inputs.empty() ? 1 : 0;
}

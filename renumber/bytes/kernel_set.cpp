#include "renumber/bytes/kernel_set.h"

#include <atomic>
#include <cstddef>

namespace rumitaku::bytes {
namespace {

// The set in force, as an index into availableKernelSets.
std::atomic<std::size_t>& activeIndex() {
  static std::atomic<std::size_t> index{availableKernelSets().size() - 1};
  return index;
}

}  // namespace

const std::vector<KernelSet>& availableKernelSets() {
  static const std::vector<KernelSet> sets = [] {
    // The plain loop of the filter is slower than memchr for the keys, so
    // only the plain set runs it; a processor without a vector filter takes
    // memchr with its fastest survey.
    std::vector<KernelSet> found{{"scalar", SurveyKernel::Scalar, PairKernel::Scalar}};
    const bool vectorPairs = availablePairKernels().back() != PairKernel::Scalar;
    for (const SurveyKernel survey : availableSurveyKernels()) {
      if (survey == SurveyKernel::Sse2) found.push_back({"sse2", survey, std::nullopt});
      if (survey == SurveyKernel::Avx2) {
        found.push_back(
            {"avx2", survey,
             vectorPairs ? std::optional(availablePairKernels().back()) : std::nullopt});
      }
    }
    if (found.size() == 1) found.push_back({"scalar_memchr", SurveyKernel::Scalar, std::nullopt});
    return found;
  }();
  return sets;
}

KernelSet activeKernelSet() { return availableKernelSets()[activeIndex().load()]; }

void forceKernelSet(const KernelSet& set) {
  const std::vector<KernelSet>& sets = availableKernelSets();
  for (std::size_t index = 0; index < sets.size(); ++index) {
    if (sets[index] == set) activeIndex().store(index);
  }
}

}  // namespace rumitaku::bytes

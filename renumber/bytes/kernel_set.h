// The vector kernels the pipeline runs, one for each stage that has several:
// the fastest of this processor, unless a test or a benchmark forces another
// set, so that every table can run on every kernel.
#pragma once

#include <optional>
#include <vector>

#include "renumber/bytes/byte_survey.h"
#include "renumber/bytes/name_search.h"

namespace rumitaku::bytes {

struct KernelSet {
  const char* name;
  SurveyKernel survey;
  std::optional<PairKernel> pairs;  // nullopt: memchr for the key bytes, no filter

  bool operator==(const KernelSet& other) const {
    return survey == other.survey && pairs == other.pairs;
  }
};

// The sets this processor runs, the plain loops first and the fastest last;
// together they take every kernel of every stage.
const std::vector<KernelSet>& availableKernelSets();

// The set the pipeline runs now.
KernelSet activeKernelSet();

// For tests and benchmarks: the whole process runs set (one of
// availableKernelSets) from now on, until it is forced again.
void forceKernelSet(const KernelSet& set);

// Forces a set for its own lifetime, then gives back the one before.
class ForcedKernelSet {
 public:
  explicit ForcedKernelSet(const KernelSet& set) : before_(activeKernelSet()) {
    forceKernelSet(set);
  }
  ~ForcedKernelSet() { forceKernelSet(before_); }
  ForcedKernelSet(const ForcedKernelSet&) = delete;
  ForcedKernelSet& operator=(const ForcedKernelSet&) = delete;

 private:
  KernelSet before_;
};

}  // namespace rumitaku::bytes

// Every pipeline the run can be built on, and what one of them makes of a
// scenario, in a form two of them can be compared in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "renumber/bytes/kernel_set.h"
#include "renumber/rewrite.h"

namespace rumitaku::reference {

struct Pipeline {
  std::string name;
  RewriteResult (*rewrite)(std::string bytes, const RewriteOptions& options);
  // Forced for the run; nullopt: the set in force, the fastest unless forced.
  std::optional<bytes::KernelSet> kernels = std::nullopt;
};

// The product's pipeline, on the bytes.
const Pipeline& bytePipeline();
// The same on read-only bytes, as those of a mapped file.
const Pipeline& readOnlyBytePipeline();
// On UTF-16 text with the literal scan and name checks and the one-pass
// assignment, which is the literal one where the single pass does not apply.
const Pipeline& onePassPipeline();
// On UTF-16 text with the literal assignment, numbering, scan, name checks
// and line ends: the reference that shares no code with the product's stages
// but the code page's conversion. Quadratic: for inputs of a few kilobytes.
const Pipeline& literalPipeline();

// The byte pipelines first, then the UTF-16 ones.
const std::vector<Pipeline>& allPipelines();

// All but the literal pipeline: those it is the reference of.
const std::vector<Pipeline>& nonLiteralPipelines();

// Every pipeline, the byte ones once on each kernel set of this processor.
const std::vector<Pipeline>& allPipelinesOnEveryKernel();

struct PipelineOutcome {
  enum class Kind { Written, Warning, Failure };
  Kind kind = Kind::Written;
  std::u16string message;  // the warning or the failure's description
  std::string bytes;       // the new file, when written
  std::vector<std::pair<std::u16string, std::u16string>> plan;
  std::vector<std::size_t> places;                   // each target's, in the order of the plan
  std::vector<std::vector<std::size_t>> placeLines;  // the lines of each target's first places

  bool operator==(const PipelineOutcome&) const = default;
};

PipelineOutcome outcomeOf(const Pipeline& pipeline, std::string_view bytes,
                          const RewriteOptions& options);

// Bytes as C escapes beyond printable ASCII, for messages of tests.
std::string escapedBytes(std::string_view bytes);

// For a failing comparison: the kind, the message and the bytes, readable.
std::string describe(const PipelineOutcome& outcome);

}  // namespace rumitaku::reference

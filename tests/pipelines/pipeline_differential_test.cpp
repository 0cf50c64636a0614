// The byte pipeline against the UTF-16 ones on generated scenarios: the same
// bytes, plan, warning or failure for every input.
#include <gtest/gtest.h>

#include <map>

#include "renumber/scenario_file.h"
#include "renumber/text/assign_one_pass.h"
#include "tests/pipelines/random_scenario.h"
#include "tests/reference/pipelines.h"
#include "tests/reference/scan.h"
#include "tests/support/scenario_generator.h"

namespace rumitaku {
namespace {

using reference::PipelineOutcome;

// Whether the UTF-16 assignment would take its single pass here.
bool singlePass(const std::string& bytes, bool replaceSubroutines) {
  try {
    const ScenarioText text = decodeScenario(bytes);
    return takesSinglePass(text, scanConditionalEvents(text, replaceSubroutines).targets);
  } catch (const std::exception&) {
    return true;
  }
}

TEST(PipelineDifferential, BytesAgreeWithTextOnRandomScenarios) {
  constexpr int kCases = 20000;
  std::map<PipelineOutcome::Kind, int> kinds;
  int fallBacks = 0;
  for (std::uint32_t seed = 1; seed <= kCases; ++seed) {
    const std::string bytes = test::RandomScenario(seed).next();
    const RewriteOptions options{.startNumber = seed % 7 == 0 ? 9999 : static_cast<int>(seed % 3),
                                 .replaceSubroutines = seed % 2 == 0};
    const PipelineOutcome expected =
        reference::outcomeOf(reference::allPipelines()[2], bytes, options);
    ++kinds[expected.kind];
    if (expected.kind == PipelineOutcome::Kind::Written &&
        !singlePass(bytes, options.replaceSubroutines)) {
      ++fallBacks;
    }
    for (const reference::Pipeline& pipeline : reference::fastPipelines()) {
      const PipelineOutcome actual = reference::outcomeOf(pipeline, bytes, options);
      ASSERT_EQ(reference::describe(actual), reference::describe(expected))
          << pipeline.name << ", seed " << seed << ", input " << reference::escapedBytes(bytes);
    }
  }
  // The comparison means little unless every outcome comes up often enough.
  EXPECT_GT(kinds[PipelineOutcome::Kind::Written], kCases / 10);
  EXPECT_GT(kinds[PipelineOutcome::Kind::Warning], kCases / 20);
  EXPECT_GT(kinds[PipelineOutcome::Kind::Failure], kCases / 100);
  EXPECT_GT(fallBacks, kCases / 100);
}

// A scenario of the benchmark's shape, much larger than any buffer of the
// pipelines, and each kind of input that the single pass leaves to the
// literal algorithm.
TEST(PipelineDifferential, BytesAgreeWithTextOnLargeGeneratedScenarios) {
  for (const test::FallBack kind : test::kFallBackKinds) {
    const std::string bytes = encodeScenario(
        test::generateScenario({.events = 300, .subroutines = 20, .fallBack = kind}));
    for (const bool replace : {false, true}) {
      const PipelineOutcome expected = reference::outcomeOf(
          reference::fastPipelines()[1], bytes, {.startNumber = 1, .replaceSubroutines = replace});
      const PipelineOutcome actual = reference::outcomeOf(
          reference::fastPipelines()[0], bytes, {.startNumber = 1, .replaceSubroutines = replace});
      EXPECT_EQ(actual, expected) << test::nameOf(kind)
                                  << (replace ? ", subroutines renumbered" : "");
      EXPECT_EQ(expected.kind, PipelineOutcome::Kind::Written) << test::nameOf(kind);
    }
  }
}

}  // namespace
}  // namespace rumitaku

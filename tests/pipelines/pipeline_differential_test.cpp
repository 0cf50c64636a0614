// The byte pipeline and the UTF-16 one-pass pipeline against the literal one
// on generated scenarios: the same bytes, plan, warning or failure for every input.
#include <gtest/gtest.h>

#include <map>

#include "renumber/scenario_file.h"
#include "tests/pipelines/random_scenario.h"
#include "tests/reference/assign_one_pass.h"
#include "tests/reference/pipelines.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/byte_stages.h"
#include "tests/support/scenario_generator.h"

namespace rumitaku {
namespace {

using reference::PipelineOutcome;

// The literal pipeline makes a pass over the text for each target and
// identifier: two hundred events (some 85,000 characters, more than a block
// of the UTF-16 codec) keep the four kinds within a second, or a few seconds
// under the sanitizers.
constexpr int kGeneratedEvents = 200;

// Whether the UTF-16 assignment would take its single pass here.
bool singlePass(const std::string& bytes, bool replaceSubroutines) {
  try {
    const ScenarioText text = decodeScenario(bytes);
    const std::optional<EventLists> lists = test::scanWithBytes(text, replaceSubroutines);
    return !lists || takesSinglePass(text, lists->targets);
  } catch (const std::exception&) {
    return true;
  }
}

TEST(PipelineDifferential, BytesAndOnePassAgreeWithLiteralOnRandomScenarios) {
  constexpr int kCases = 20000;
  std::map<PipelineOutcome::Kind, int> kinds;
  int fallBacks = 0;
  for (std::uint32_t seed = 1; seed <= kCases; ++seed) {
    const std::string bytes = test::RandomScenario(seed).next();
    const RewriteOptions options{.startNumber = seed % 7 == 0 ? 9999 : static_cast<int>(seed % 3),
                                 .replaceSubroutines = seed % 2 == 0};
    const PipelineOutcome expected =
        reference::outcomeOf(reference::literalPipeline(), bytes, options);
    ++kinds[expected.kind];
    if (expected.kind == PipelineOutcome::Kind::Written &&
        !singlePass(bytes, options.replaceSubroutines)) {
      ++fallBacks;
    }
    for (const reference::Pipeline& pipeline : reference::nonLiteralPipelines()) {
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

// A scenario of the benchmark's shape, larger than a block of the UTF-16
// codec, of each kind that the single pass leaves to the marker and rewrite
// passes: the byte pipeline against the literal one, small enough for it.
TEST(PipelineDifferential, BytesAgreeWithLiteralOnGeneratedFallBackKinds) {
  for (const test::FallBack kind : test::kFallBackKinds) {
    const std::string bytes = encodeScenario(
        test::generateScenario({.events = kGeneratedEvents, .subroutines = 10, .fallBack = kind}));
    ASSERT_FALSE(singlePass(bytes, false)) << test::nameOf(kind);
    for (const bool replace : {false, true}) {
      const RewriteOptions options{.startNumber = 1, .replaceSubroutines = replace};
      const PipelineOutcome expected =
          reference::outcomeOf(reference::literalPipeline(), bytes, options);
      const PipelineOutcome actual =
          reference::outcomeOf(reference::bytePipeline(), bytes, options);
      EXPECT_EQ(actual, expected) << test::nameOf(kind)
                                  << (replace ? ", subroutines renumbered" : "");
      EXPECT_EQ(expected.kind, PipelineOutcome::Kind::Written) << test::nameOf(kind);
    }
  }
}

// A scenario large enough to be read, surveyed, searched, counted in lines
// and put together in parts side by side: the byte pipeline against the
// one-pass one on UTF-16 text, which works on the whole text at once.
TEST(PipelineDifferential, BytesInPartsAgreeWithOnePassOnALargeScenario) {
  const std::string crLf =
      encodeScenario(test::generateScenario({.events = 3000, .subroutines = 40, .bodyRepeat = 2}));
  ASSERT_GT(crLf.size(), std::size_t{3} << 20);
  const std::string lf = [&crLf] {
    std::string bytes;
    for (const char c : crLf) {
      if (c != '\r') bytes += c;
    }
    return bytes;
  }();
  for (const std::string* bytes : {&crLf, &lf}) {
    for (const bool replace : {false, true}) {
      const RewriteOptions options{.startNumber = 7, .replaceSubroutines = replace};
      const PipelineOutcome expected =
          reference::outcomeOf(reference::onePassPipeline(), *bytes, options);
      const PipelineOutcome actual =
          reference::outcomeOf(reference::bytePipeline(), *bytes, options);
      EXPECT_EQ(expected.kind, PipelineOutcome::Kind::Written);
      EXPECT_TRUE(actual == expected)
          << (bytes == &lf ? "LF" : "CR LF") << (replace ? ", subroutines renumbered" : "");
    }
  }
}

}  // namespace
}  // namespace rumitaku

// Scenarios whose lines all end alike, which the byte pipeline reads without
// joining them: against the UTF-16 pipelines, and a file of LF lines against
// its CR LF twin.
#include <gtest/gtest.h>

#include "tests/pipelines/random_scenario.h"
#include "tests/reference/pipelines.h"

namespace rumitaku {
namespace {

using reference::PipelineOutcome;

std::string withoutCr(std::string bytes) {
  std::erase(bytes, '\r');
  return bytes;
}

bool crLfLinesOnly(std::string_view bytes) {
  for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string_view::npos;
       at = bytes.find_first_of("\r\n", at + 2)) {
    if (bytes.substr(at, 2) != "\r\n") return false;
  }
  return true;
}

TEST(PipelineLineEnds, BytesAgreeWithTextWhereEveryLineEndsAlike) {
  constexpr std::uint32_t kCases = 6000;
  int written = 0;
  for (std::uint32_t seed = 1; seed <= kCases; ++seed) {
    const RewriteOptions options{.startNumber = seed % 7 == 0 ? 9999 : static_cast<int>(seed % 3),
                                 .replaceSubroutines = seed % 2 == 0};
    const std::string crLf = test::RandomScenario(seed, {"\r\n"}).next();
    const std::string lf = withoutCr(crLf);
    PipelineOutcome ofCrLf;
    for (const std::string* input : {&crLf, &lf}) {
      const std::string& bytes = *input;
      const PipelineOutcome expected =
          reference::outcomeOf(reference::onePassPipeline(), bytes, options);
      const PipelineOutcome actual =
          reference::outcomeOf(reference::bytePipeline(), bytes, options);
      ASSERT_EQ(reference::describe(actual), reference::describe(expected))
          << "seed " << seed << ", input " << reference::escapedBytes(bytes);
      if (input == &crLf) ofCrLf = actual;
    }
    // Damage may have put a lone CR or LF into the file, or the file holds no
    // line end at all: then it has no twin read at LF.
    if (!crLfLinesOnly(crLf) || lf.find('\n') == std::string::npos ||
        ofCrLf.kind != PipelineOutcome::Kind::Written) {
      continue;
    }
    ++written;
    PipelineOutcome ofLf = reference::outcomeOf(reference::bytePipeline(), lf, options);
    EXPECT_EQ(reference::escapedBytes(ofLf.bytes), reference::escapedBytes(withoutCr(ofCrLf.bytes)))
        << "seed " << seed;
    EXPECT_EQ(ofLf.plan, ofCrLf.plan) << "seed " << seed;
  }
  EXPECT_GT(written, static_cast<int>(kCases / 10));
}

}  // namespace
}  // namespace rumitaku

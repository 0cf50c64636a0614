// The two searches of the spans: where no name stands inside another, each
// name verified where it may begin, whole and in parts, against the name
// automaton's walk.
#include <gtest/gtest.h>

#include "renumber/bytes/assign_bytes.h"
#include "renumber/bytes/name_check_bytes.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/bytes/scenario_lines.h"
#include "tests/pipelines/random_scenario.h"
#include "tests/reference/failure.h"
#include "tests/reference/pipelines.h"

namespace rumitaku::bytes {
namespace {

std::string describe(const std::optional<std::vector<Span>>& spans) {
  if (!spans) return "none";
  std::string text;
  for (const Span& span : *spans) {
    text += std::to_string(span.start) + ":" + std::to_string(span.target) + " ";
  }
  return text;
}

TEST(SpansSearch, VerifyingWhereNamesBeginFindsWhatTheAutomatonFinds) {
  constexpr std::uint32_t kCases = 20000;
  int compared = 0;
  int withSpans = 0;
  for (std::uint32_t seed = 1; seed <= kCases; ++seed) {
    std::string bytes = test::RandomScenario(seed).next();
    try {
      const JoinedLines joined = joinScenarioLines(bytes);
      const std::string_view text(bytes.data(), joined.size);
      const bool replace = seed % 2 == 0;
      const ByteEventLists lists = scanEvents(text, replace);
      const NameCheck check = checkNames(text, lists, replace);
      if (check.warning || !check.namesApart) continue;
      ++compared;
      const auto walked = wrappedSpans(text, lists.targets, false);
      const auto verified = wrappedSpans(text, lists.targets, true, 1);
      if (walked && !walked->empty()) ++withSpans;
      ASSERT_EQ(describe(verified), describe(walked))
          << "seed " << seed << ", input " << reference::escapedBytes(bytes);
      // A thread for each part: in parts every tenth scenario, to stay quick.
      if (seed % 10 == 0) {
        ASSERT_EQ(describe(wrappedSpans(text, lists.targets, true, 3)), describe(walked))
            << "in parts, seed " << seed << ", input " << reference::escapedBytes(bytes);
      }
    } catch (const ProblemError&) {
      // Not a scenario that gets as far as the spans.
    }
  }
  EXPECT_GT(compared, static_cast<int>(kCases / 4));
  EXPECT_GT(withSpans, static_cast<int>(kCases / 10));
}

// Names that stand apart may still overlap where they meet in the text, one's
// end the other's start: the targets claim theirs in list order, as the
// automaton's walk has them, in one part or several.
TEST(SpansSearch, OverlappingNamesAreClaimedInListOrder) {
  struct Row {
    const char* text;
    std::vector<std::string> targets;
  };
  const Row rows[] = {
      {"a XAZ b", {"XA", "AZ"}},
      {"a XAZ b", {"AZ", "XA"}},
      {"XAZ\nXA AZ\nXAZA\n", {"XA", "AZ"}},
      {"ABCD\nBCD ABC\n", {"ABC", "CD"}},
      {"ABCD\nBCD ABC\n", {"CD", "ABC"}},
  };
  for (const Row& row : rows) {
    const auto walked = wrappedSpans(row.text, row.targets, false);
    ASSERT_TRUE(walked) << row.text;
    for (const std::size_t parts : {1u, 2u, 3u}) {
      EXPECT_EQ(describe(wrappedSpans(row.text, row.targets, true, parts)), describe(walked))
          << row.text << " in " << parts << " parts";
    }
  }
}

}  // namespace
}  // namespace rumitaku::bytes

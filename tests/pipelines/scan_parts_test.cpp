// The scan in parts side by side against the scan in one, on random
// scenarios strung together, with cuts that fall anywhere: inside block ends,
// right after headers, between the events.
#include <gtest/gtest.h>

#include "renumber/bytes/byte_survey.h"
#include "renumber/bytes/scan_bytes.h"
#include "tests/pipelines/random_scenario.h"
#include "tests/reference/failure.h"
#include "tests/reference/pipelines.h"

namespace rumitaku::bytes {
namespace {

// The lists, or the failure's text.
std::string scanned(std::string_view text, bool replace, std::size_t parts) {
  try {
    const ByteEventLists lists = scanEvents(text, replace, "\r\n", parts);
    std::string described;
    for (const std::string& name : lists.targets) described += "t:" + name + "\n";
    for (const std::string& name : lists.subroutines) described += "s:" + name + "\n";
    return described;
  } catch (const ProblemError& failure) {
    return "failure " + std::to_string(failure.problem().index());
  }
}

TEST(ScanParts, FindsWhatTheScanInOneFinds) {
  int compared = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    test::RandomScenario scenarios(seed, {"\r\n"});
    std::string bytes;
    for (int i = 0; i < 12; ++i) bytes += scenarios.next();
    if (bytes.size() < 4 || surveyBytes(bytes).stop != ByteSurvey::kNone) continue;
    const std::string_view text(bytes.data(), bytes.size() - 2);
    const bool replace = seed % 2 == 0;
    const std::string whole = scanned(text, replace, 1);
    ++compared;
    for (const std::size_t parts :
         {std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{40}}) {
      ASSERT_EQ(scanned(text, replace, parts), whole)
          << parts << " parts, seed " << seed << ", input " << reference::escapedBytes(bytes);
    }
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace rumitaku::bytes

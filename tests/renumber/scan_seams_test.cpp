/*
 * Builds random scenario texts from a fixed set of parts and feeds each to two scans, the one
 * working on bytes and the literal reference. Both must agree on whether the scan fails and, if it
 * doesn't, on the targets and subroutines in order. The seed decides the text and the flag, so a
 * reported seed is enough to repeat a failing case.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/reference/literal.h"
#include "tests/support/byte_stages.h"

namespace rumitaku {
namespace {

// Texts stitched from the fixed texts and their fragments, so that headers
// and seams stand next to each other, share line marks and break off.
std::u16string randomText(std::mt19937& random) {
  static const std::u16string_view kParts[] = {u"ConditionalEvent {\u0001",
                                               u"\t\t}\u0001\t}\u0001",
                                               u"Condition {",
                                               u"Logic",
                                               u"SubRoutine\t: YES",
                                               u"ConditionalEvent {",
                                               u"\t\t}",
                                               u"\t}",
                                               u"\u0001",
                                               u"\t",
                                               u" ",
                                               u"{",
                                               u"A",
                                               u"E1 {"};
  std::u16string text;
  // Zero parts are allowed, so the empty text is covered too.
  for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n) {
    text += kParts[std::uniform_int_distribution<std::size_t>(0, std::size(kParts) - 1)(random)];
  }
  return text;
}

TEST(ScanSeamsDifferential, ByteScanCutsWhereReplacingAndCuttingWould) {
  int events = 0;
  for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
    // A new generator for each seed keeps the cases independent: one can be replayed without
    // running those before it.
    std::mt19937 random(seed);
    const std::u16string text = randomText(random);
    // Even seeds turn subroutine replacement on, odd seeds leave it off.
    const bool replace = seed % 2 == 0;
    const auto expected = reference::literalScan(text, replace);
    const auto actual = test::scanWithBytes(text, replace);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "seed " << seed;
    // Past the assertion above both scans have failed together, which counts as agreement, and
    // there are no lists to compare.
    if (!expected) continue;
    events += static_cast<int>(actual->targets.size());
    ASSERT_EQ(actual->targets, expected->targets) << "seed " << seed;
    ASSERT_EQ(actual->subroutines, expected->subroutines) << "seed " << seed;
  }
  // Guards against an empty success: if the parts stopped forming events, the two scans would
  // agree on nothing but empty lists.
  EXPECT_GT(events, 1000);
}

}  // namespace
}  // namespace rumitaku

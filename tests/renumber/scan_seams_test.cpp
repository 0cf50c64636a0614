#include <gtest/gtest.h>

#include <random>

#include "renumber/failure.h"
#include "renumber/text/scan.h"
#include "renumber/text/text_search.h"

namespace rumitaku {
namespace {

// The scan's pieces as first written: replace the headers in a copy, then cut.
std::vector<std::u16string> piecesByReplacing(std::u16string_view text) {
  std::u16string copy(text);
  replaceAll(copy, kSectionHeader, kBlockEnd);
  std::vector<std::u16string> pieces;
  if (copy.empty()) return pieces;
  std::size_t start = 0;
  for (std::size_t seam = copy.find(kBlockEnd); seam != std::u16string::npos;
       seam = copy.find(kBlockEnd, start)) {
    pieces.push_back(copy.substr(start, seam - start));
    start = seam + kBlockEnd.size();
  }
  pieces.push_back(copy.substr(start));
  return pieces;
}

// The lists the scan must give for these pieces, or nullopt for its failure.
std::optional<EventLists> listsOf(const std::vector<std::u16string>& pieces, bool replace) {
  EventLists lists;
  for (const std::u16string& piece : pieces) {
    if (!contains(piece, kEventTest1) || !contains(piece, kEventTest2)) continue;
    const std::size_t brace = piece.find(kNameEnd);
    if (brace == 0) return std::nullopt;
    std::u16string name;
    for (char16_t c : piece.substr(0, brace - 1)) {
      if (c != u'\t') name.push_back(c);
    }
    const std::size_t first = name.find_first_not_of(u' ');
    name = first == std::u16string::npos
               ? std::u16string()
               : name.substr(first, name.find_last_not_of(u' ') - first + 1);
    const bool subroutine = contains(piece, kSubroutineMark);
    if (subroutine) lists.subroutines.push_back(name);
    if (!subroutine || replace) lists.targets.push_back(name);
  }
  return lists;
}

// Texts stitched from the fixed texts and their fragments, so that headers
// and seams stand next to each other, share line marks and break off.
std::u16string randomText(std::mt19937& random) {
  static const std::u16string_view kParts[] = {kSectionHeader,
                                               kBlockEnd,
                                               kEventTest1,
                                               kEventTest2,
                                               kSubroutineMark,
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
  for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n) {
    text += kParts[std::uniform_int_distribution<std::size_t>(0, std::size(kParts) - 1)(random)];
  }
  return text;
}

TEST(ScanSeamsDifferential, OnePassCutsWhereReplacingAndCuttingWould) {
  int events = 0;
  for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
    std::mt19937 random(seed);
    const std::u16string text = randomText(random);
    const bool replace = seed % 2 == 0;
    const auto expected = listsOf(piecesByReplacing(text), replace);
    if (!expected) {
      EXPECT_THROW(scanConditionalEvents(text, replace), RenumberFailure) << "seed " << seed;
      continue;
    }
    const EventLists actual = scanConditionalEvents(text, replace);
    events += static_cast<int>(actual.targets.size());
    ASSERT_EQ(actual.targets, expected->targets) << "seed " << seed;
    ASSERT_EQ(actual.subroutines, expected->subroutines) << "seed " << seed;
  }
  EXPECT_GT(events, 1000);
}

}  // namespace
}  // namespace rumitaku

#include "tests/reference/scan.h"

#include <vector>

#include "renumber/failure.h"
#include "renumber/messages.h"
#include "tests/reference/text_search.h"

namespace rumitaku {
namespace {

// The parts between seams; n seams give n + 1 pieces, the empty text none.
// A seam is kBlockEnd or the section header, which reads as kBlockEnd once
// replaced. Neither can overlap itself or the other, so finding both in one
// pass over the text cuts where replacing and then cutting would.
std::vector<std::u16string_view> cutAtSeams(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  if (text.empty()) return pieces;
  // Braces are rarer than line marks: look at each one as the last brace of
  // kBlockEnd's first line or as the brace that ends the header.
  constexpr std::size_t kBraceInBlockEnd = 2;
  constexpr std::size_t kBraceInHeader = kSectionHeader.size() - 2;
  static_assert(kBlockEnd[kBraceInBlockEnd] == u'}' && kSectionHeader[kBraceInHeader] == u'{');
  std::size_t start = 0;
  for (std::size_t brace = findEither(text, u'{', u'}'); brace != std::u16string_view::npos;
       brace = findEither(text, u'{', u'}', brace + 1)) {
    std::size_t seam = 0;
    std::size_t seamSize = 0;
    if (text[brace] == u'}' && brace >= kBraceInBlockEnd &&
        text.substr(brace - kBraceInBlockEnd, kBlockEnd.size()) == kBlockEnd) {
      seam = brace - kBraceInBlockEnd;
      seamSize = kBlockEnd.size();
    } else if (text[brace] == u'{' && brace >= kBraceInHeader &&
               text.substr(brace - kBraceInHeader, kSectionHeader.size()) == kSectionHeader) {
      seam = brace - kBraceInHeader;
      seamSize = kSectionHeader.size();
    } else {
      continue;
    }
    pieces.push_back(text.substr(start, seam - start));
    start = seam + seamSize;
    brace = start - 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

bool isConditionalEvent(std::u16string_view piece) {
  return contains(piece, kEventTest1) && contains(piece, kEventTest2);
}

// Everything before the character in front of the first brace, without tabs
// and trimmed of blanks at both ends.
std::u16string eventName(std::u16string_view piece) {
  const std::size_t brace = piece.find(kNameEnd);
  if (brace == 0) {
    throw RenumberFailure(std::u16string(kNameStartsWithBrace));
  }
  std::u16string name;
  for (char16_t c : piece.substr(0, brace - 1)) {
    if (c != u'\t') name.push_back(c);
  }
  const std::size_t first = name.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  const std::size_t last = name.find_last_not_of(u' ');
  return name.substr(first, last - first + 1);
}

}  // namespace

EventLists scanConditionalEvents(std::u16string_view text, bool replaceSubroutines) {
  EventLists lists;
  for (std::u16string_view piece : cutAtSeams(text)) {
    if (!isConditionalEvent(piece)) continue;
    std::u16string name = eventName(piece);
    if (contains(piece, kSubroutineMark)) {
      lists.subroutines.push_back(name);
      if (replaceSubroutines) lists.targets.push_back(std::move(name));
    } else {
      lists.targets.push_back(std::move(name));
    }
  }
  return lists;
}

}  // namespace rumitaku

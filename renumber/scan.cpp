#include "renumber/scan.h"

#include <vector>

#include "renumber/failure.h"
#include "renumber/text_ops.h"

namespace rumitaku {
namespace {

// The working copy: the section header turned into a seam, so that the first
// event starts a piece of its own.
std::u16string workingCopy(std::u16string_view text) {
  std::u16string copy(text);
  replaceAll(copy, kSectionHeader, kBlockEnd);
  return copy;
}

// The parts between seams; n seams give n + 1 pieces, the empty text none.
std::vector<std::u16string_view> cutAtSeams(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  for (std::size_t seam = text.find(kBlockEnd); seam != std::u16string_view::npos;
       seam = text.find(kBlockEnd, start)) {
    pieces.push_back(text.substr(start, seam - start));
    start = seam + kBlockEnd.size();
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
    throw RenumberFailure(
        u"条件イベントの名前を読み取れません。名前の入るはずの行が「{」で始まっています。");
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
  const std::u16string copy = workingCopy(text);
  EventLists lists;
  for (std::u16string_view piece : cutAtSeams(copy)) {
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

/*
 * Cuts the text into pieces at block ends, reads at most one event name from each, then compares
 * the names pairwise. Line ends must already be the single character U+0001. The conflict check
 * takes the scan's lists and needs the same replaceSubroutines; its conflict in turn picks the
 * warning.
 */
#include "tests/reference/literal.h"

#include <vector>

#include "renumber/codec/cp932.h"
#include "renumber/messages.h"

namespace rumitaku::reference {
namespace {

constexpr auto npos = std::u16string::npos;
constexpr std::u16string_view kHeader = u"ConditionalEvent {\u0001";
constexpr std::u16string_view kSeam = u"\t\t}\u0001\t}\u0001";

std::vector<std::u16string> cutAtEverySeam(std::u16string_view text) {
  std::u16string copy(text);
  // A header becomes a seam, so the one cut below also splits off what stands before the first
  // event.
  for (auto at = copy.find(kHeader); at != npos; at = copy.find(kHeader, at + kSeam.size())) {
    copy.replace(at, kHeader.size(), kSeam);
  }
  std::vector<std::u16string> pieces;
  if (copy.empty()) return pieces;
  std::size_t start = 0;
  for (auto at = copy.find(kSeam); at != npos; at = copy.find(kSeam, start)) {
    pieces.push_back(copy.substr(start, at - start));
    start = at + kSeam.size();
  }
  pieces.push_back(copy.substr(start));
  return pieces;
}

}  // namespace

std::optional<EventLists> literalScan(std::u16string_view text, bool replaceSubroutines) {
  EventLists lists;
  for (const std::u16string& piece : cutAtEverySeam(text)) {
    if (piece.find(u"Condition {") == npos || piece.find(u"Logic") == npos) continue;
    const std::size_t brace = piece.find(u'{');
    // At 0 there is no character before the brace to drop, and brace - 1 would wrap around to
    // npos.
    if (brace == 0) return std::nullopt;
    std::u16string name;
    // The character before the brace is dropped whatever it is: "E1 {" gives E1, but "E1{" gives
    // E.
    for (char16_t c : piece.substr(0, brace - 1)) {
      if (c != u'\t') name += c;
    }
    while (!name.empty() && name.back() == u' ') name.pop_back();
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    const bool subroutine = piece.find(u"SubRoutine\t: YES") != npos;
    if (subroutine) lists.subroutines.push_back(name);
    if (!subroutine || replaceSubroutines) lists.targets.push_back(name);
  }
  return lists;
}

std::optional<NameConflict> literalNameConflict(std::u16string_view text, const EventLists& lists,
                                                bool replaceSubroutines) {
  std::vector<std::u16string> inPlay = lists.targets;
  // With replaceSubroutines the targets already hold the subroutines; adding them again would
  // report them as duplicates of themselves.
  if (!replaceSubroutines) {
    inPlay.insert(inPlay.end(), lists.subroutines.begin(), lists.subroutines.end());
  }
  for (std::size_t i = 0; i < inPlay.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (!inPlay[i].empty() && inPlay[i] == inPlay[j]) return NameConflict{inPlay[i], {}};
    }
  }
  std::vector<std::u16string> all = lists.targets;
  all.insert(all.end(), lists.subroutines.begin(), lists.subroutines.end());
  for (const std::u16string& target : lists.targets) {
    if (target.empty()) continue;
    for (const std::u16string& other : all) {
      // E1 inside E10 is a conflict only if E10 also stands in the text.
      if (other != target && other.find(target) != npos && text.find(other) != npos) {
        return NameConflict{target, other};
      }
    }
  }
  return std::nullopt;
}

// An overlap's second name contains a non-empty target, so an empty second can only mean a
// duplicate.
std::u16string warningOf(const NameConflict& conflict) {
  return conflict.second.empty()
             ? duplicateEventName(toDisplayText(conflict.first))
             : overlappingEventNames(toDisplayText(conflict.first), toDisplayText(conflict.second));
}

}  // namespace rumitaku::reference

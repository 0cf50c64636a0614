/*
 * Looks for reasons why the names cannot be replaced correctly and returns a message for the first
 * one found, or nullopt. findNameConflict tests the lists for duplicates and then for overlapping
 * names, while findLeftoverMarkers compares the rewritten text with a marker count the caller took
 * earlier.
 */
#include "renumber/name_check.h"

#include <unordered_set>
#include <vector>

#include "renumber/assign.h"
#include "renumber/cp932.h"
#include "renumber/text_ops.h"

namespace rumitaku {
namespace {

constexpr std::u16string_view kStopped = u"作業を中止します。";

std::u16string quoted(std::u16string_view name) {
  std::u16string text = u"「";
  text += toDisplayText(name);
  text += u"」";
  return text;
}

// The names whose occurrences stay as they are or are renumbered, in order.
std::vector<std::u16string_view> namesInPlay(const EventLists& lists, bool replaceSubroutines) {
  // The views point into the strings of lists, which must outlive the result.
  std::vector<std::u16string_view> names(lists.targets.begin(), lists.targets.end());
  if (!replaceSubroutines)
    names.insert(names.end(), lists.subroutines.begin(), lists.subroutines.end());
  return names;
}

// A name that is both a target and a subroutine counts as a duplicate only when replaceSubroutines
// is false, since the subroutines are left out otherwise.
std::optional<std::u16string> findDuplicateName(const EventLists& lists, bool replaceSubroutines) {
  std::unordered_set<std::u16string_view> seen;
  for (std::u16string_view name : namesInPlay(lists, replaceSubroutines)) {
    if (name.empty()) continue;
    if (!seen.insert(name).second) {
      return u"条件イベント名" + quoted(name) + u"が複数あるため、正しく置き換えられません。" +
             std::u16string(kStopped);
    }
  }
  return std::nullopt;
}

std::optional<std::u16string> findNameInsideName(std::u16string_view text,
                                                 const EventLists& lists) {
  // Subroutines take part here whether or not they are replaced. An overlap is reported only if
  // the longer name occurs in the text, so a target A beside an unused AB passes.
  std::vector<std::u16string_view> all(lists.targets.begin(), lists.targets.end());
  all.insert(all.end(), lists.subroutines.begin(), lists.subroutines.end());
  for (std::u16string_view target : lists.targets) {
    if (target.empty()) continue;
    for (std::u16string_view other : all) {
      if (other != target && contains(other, target) && contains(text, other)) {
        return u"条件イベント名" + quoted(target) + u"が" + quoted(other) +
               u"の一部と重なるため、正しく置き換えられません。" + std::u16string(kStopped);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::u16string> findNameConflict(std::u16string_view text, const EventLists& lists,
                                               bool replaceSubroutines) {
  if (auto duplicate = findDuplicateName(lists, replaceSubroutines)) return duplicate;
  return findNameInsideName(text, lists);
}

// Markers that were there before are allowed: with 2 before, 2 in the rewritten text pass and 3
// give the message.
std::optional<std::u16string> findLeftoverMarkers(std::size_t markersBefore,
                                                  std::u16string_view rewritten) {
  if (countOccurrences(rewritten, kMarker) <= markersBefore) return std::nullopt;
  return u"置き換えの目印" + quoted(kMarker) +
         u"が新しいファイルに残るため、条件イベント名を正しく置き換えられません。" +
         std::u16string(kStopped);
}

}  // namespace rumitaku

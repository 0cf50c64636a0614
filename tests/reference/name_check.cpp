#include "tests/reference/name_check.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "renumber/codec/cp932.h"
#include "renumber/messages.h"
#include "renumber/text/name_automaton.h"
#include "tests/reference/assign_result.h"
#include "tests/reference/text_search.h"

namespace rumitaku {
namespace {

// The names whose occurrences stay as they are or are renumbered, in order.
std::vector<std::u16string_view> namesInPlay(const EventLists& lists, bool replaceSubroutines) {
  std::vector<std::u16string_view> names(lists.targets.begin(), lists.targets.end());
  if (!replaceSubroutines)
    names.insert(names.end(), lists.subroutines.begin(), lists.subroutines.end());
  return names;
}

std::optional<std::u16string> findDuplicateName(const EventLists& lists, bool replaceSubroutines) {
  std::unordered_set<std::u16string_view> seen;
  for (std::u16string_view name : namesInPlay(lists, replaceSubroutines)) {
    if (name.empty()) continue;
    if (!seen.insert(name).second) {
      return duplicateEventName(toDisplayText(name));
    }
  }
  return std::nullopt;
}

// Which nodes are names that occur in the text: every suffix of the text read
// so far that is a node lies on the failure chain of the state.
std::vector<bool> namesInText(std::u16string_view text, const NameAutomaton& automaton) {
  std::vector<std::uint8_t> seen(automaton.nodeCount(), 0);
  automaton.forEachState(text, [&](std::size_t, NameAutomaton::Node state) { seen[state] = 1; });
  // Failure targets have smaller numbers: going down folds each chain in whole.
  for (auto node = static_cast<NameAutomaton::Node>(seen.size()); node-- > 1;) {
    if (seen[node]) seen[automaton.fail(node)] = 1;
  }
  std::vector<bool> result(seen.size(), false);
  for (NameAutomaton::Node node = 1; node < seen.size(); ++node) {
    result[node] = seen[node] && automaton.nameAt(node) != NameAutomaton::kNoName;
  }
  return result;
}

// For each node v, the first index (in the list of all names) of a name that
// occurs in the text and holds v's string without being it: a name below v in
// the trie (v is its prefix), or one below a node whose proper suffix is v.
std::vector<std::uint32_t> firstContainingName(std::u16string_view text,
                                               const NameAutomaton& automaton) {
  constexpr std::uint32_t kNone = NameAutomaton::kNoName;
  const std::vector<bool> inText = namesInText(text, automaton);
  const std::size_t count = automaton.nodeCount();
  std::vector<std::uint32_t> inSubtree(count, kNone);  // names with prefix v, v's own included
  std::vector<std::uint32_t> belowNode(count, kNone);  // names with prefix v, v's own excluded
  std::vector<std::uint32_t> viaSuffix(count, kNone);  // names below nodes that end in v
  for (NameAutomaton::Node node = 0; node < count; ++node) {
    if (inText[node]) inSubtree[node] = automaton.nameAt(node);
  }
  // Children and the nodes that fail to a node have larger numbers than it.
  for (auto node = static_cast<NameAutomaton::Node>(count); node-- > 1;) {
    const NameAutomaton::Node up = automaton.parent(node);
    inSubtree[up] = std::min(inSubtree[up], inSubtree[node]);
    belowNode[up] = std::min(belowNode[up], inSubtree[node]);
    const std::uint32_t here = std::min(inSubtree[node], viaSuffix[node]);
    const NameAutomaton::Node f = automaton.fail(node);
    viaSuffix[f] = std::min(viaSuffix[f], here);
  }
  std::vector<std::uint32_t> result(count);
  for (NameAutomaton::Node node = 0; node < count; ++node) {
    result[node] = std::min(belowNode[node], viaSuffix[node]);
  }
  return result;
}

std::optional<std::u16string> findNameInsideName(std::u16string_view text,
                                                 const EventLists& lists) {
  std::vector<std::u16string_view> all(lists.targets.begin(), lists.targets.end());
  all.insert(all.end(), lists.subroutines.begin(), lists.subroutines.end());
  const NameAutomaton automaton(all);
  // The usual case, decided by the names alone, without reading the text.
  if (!automaton.hasNameInsideName()) return std::nullopt;
  const std::vector<std::uint32_t> container = firstContainingName(text, automaton);
  for (std::size_t t = 0; t < lists.targets.size(); ++t) {
    if (lists.targets[t].empty()) continue;
    const std::uint32_t other = container[automaton.nodeOfName(t)];
    if (other == NameAutomaton::kNoName) continue;
    return overlappingEventNames(toDisplayText(lists.targets[t]), toDisplayText(all[other]));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::u16string> findNameConflict(std::u16string_view text, const EventLists& lists,
                                               bool replaceSubroutines) {
  if (auto duplicate = findDuplicateName(lists, replaceSubroutines)) return duplicate;
  return findNameInsideName(text, lists);
}

std::optional<std::u16string> findLeftoverMarkers(std::size_t markersBefore,
                                                  std::u16string_view rewritten) {
  if (countOccurrences(rewritten, kMarker) <= markersBefore) return std::nullopt;
  return leftoverMarker(toDisplayText(kMarker));
}

}  // namespace rumitaku

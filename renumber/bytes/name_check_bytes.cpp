#include "renumber/bytes/name_check_bytes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "renumber/bytes/name_search.h"
#include "renumber/bytes/target_table.h"
#include "renumber/codec/cp932.h"

namespace rumitaku::bytes {
namespace {

std::u16string shownName(std::string_view name, std::string_view lineEnd) {
  return toDisplayText(decodedText(joinedName(name, lineEnd)));
}

// Whether no name stands inside a different one, by looking each name up at
// every character start of every other, where a name may begin there (equal
// bytes are equal characters: the code page spells each character one way);
// nullopt where that would take more look-ups than the automaton is worth.
std::optional<bool> namesApartByTable(const TargetTable& table,
                                      const std::vector<std::string_view>& names) {
  const Cp932Bytes& classes = cp932Bytes();
  std::size_t budget = 64 * names.size() + 4096;
  for (const std::string_view name : names) {
    if (name.size() < 2) continue;  // a character holds no other name
    for (std::size_t at = 0; at < name.size(); at += charLength(name, at, classes)) {
      // From the first byte on, only the name's proper prefixes.
      const std::size_t end = at == 0 ? name.size() - 1 : name.size();
      if (at + 1 < end && table.beginsName(name.data() + at)) {
        if (budget < table.mostLengths()) return std::nullopt;
        budget -= table.mostLengths();
      }
      if (table.at(name.data(), at, end) != TargetTable::kNone) return false;
    }
  }
  return true;
}

// Which nodes are names that occur in the text: every suffix of the text read
// so far that is a node lies on the failure chain of the state.
std::vector<bool> namesInText(std::string_view text, const NameAutomaton& automaton,
                              const NameBeginnings& beginnings) {
  std::vector<std::uint8_t> seen(automaton.nodeCount(), 0);
  forEachCodeState(automaton, beginnings, text,
                   [&](std::size_t, NameAutomaton::Node state) { seen[state] = 1; });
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
std::vector<std::uint32_t> firstContainingName(std::string_view text,
                                               const NameAutomaton& automaton,
                                               const NameBeginnings& beginnings) {
  constexpr std::uint32_t kNone = NameAutomaton::kNoName;
  const std::vector<bool> inText = namesInText(text, automaton, beginnings);
  const std::size_t count = automaton.nodeCount();
  std::vector<std::uint32_t> inSubtree(count, kNone);
  std::vector<std::uint32_t> belowNode(count, kNone);
  std::vector<std::uint32_t> viaSuffix(count, kNone);
  for (NameAutomaton::Node node = 0; node < count; ++node) {
    if (inText[node]) inSubtree[node] = automaton.nameAt(node);
  }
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

std::size_t startOf(const ByteEventLists& lists, std::size_t event) {
  const std::size_t targets = lists.targets.size();
  return event < targets ? lists.targetStarts[event] : lists.subroutineStarts[event - targets];
}

void findNameInsideName(std::string_view text, const ByteEventLists& lists,
                        std::string_view lineEnd, NameCheck& check) {
  std::vector<std::u16string> codes;
  codes.reserve(lists.targets.size() + lists.subroutines.size());
  for (const std::string& name : lists.targets) codes.push_back(codesOf(name));
  for (const std::string& name : lists.subroutines) codes.push_back(codesOf(name));
  const NameAutomaton automaton(std::vector<std::u16string_view>(codes.begin(), codes.end()));
  // The usual case, decided by the names alone, without reading the text.
  check.namesApart = !automaton.hasNameInsideName();
  if (check.namesApart) return;
  std::vector<std::string_view> names(lists.targets.begin(), lists.targets.end());
  names.insert(names.end(), lists.subroutines.begin(), lists.subroutines.end());
  const std::vector<std::uint32_t> container =
      firstContainingName(text, automaton, NameBeginnings(names));
  for (std::size_t t = 0; t < lists.targets.size(); ++t) {
    if (lists.targets[t].empty()) continue;
    const std::uint32_t other = container[automaton.nodeOfName(t)];
    if (other == NameAutomaton::kNoName) continue;
    const std::string& otherName = other < lists.targets.size()
                                       ? lists.targets[other]
                                       : lists.subroutines[other - lists.targets.size()];
    check.warning = OverlappingNames{.name = shownName(lists.targets[t], lineEnd),
                                     .container = shownName(otherName, lineEnd),
                                     .nameLine = lineAt(text, startOf(lists, t), lineEnd),
                                     .containerLine = lineAt(text, startOf(lists, other), lineEnd)};
    return;
  }
}

}  // namespace

NameCheck checkNames(std::string_view text, const ByteEventLists& lists, bool replaceSubroutines,
                     std::string_view lineEnd) {
  NameCheck check;
  std::vector<std::string_view> names(lists.targets.begin(), lists.targets.end());
  names.insert(names.end(), lists.subroutines.begin(), lists.subroutines.end());
  const TargetTable table(names);
  // Names stand twice among the targets, or anywhere where the subroutines
  // keep their names (the others are among the targets).
  const std::uint32_t twice = table.firstDuplicate();
  if (twice != TargetTable::kNone && (twice < lists.targets.size() || !replaceSubroutines)) {
    DuplicateName warning{.name = shownName(names[twice], lineEnd), .lines = {}};
    // Subroutines that take identifiers stand among the targets already.
    const std::size_t inPlay = replaceSubroutines ? lists.targets.size() : names.size();
    for (std::size_t event = 0; event < inPlay; ++event) {
      if (names[event] == names[twice]) {
        warning.lines.push_back(lineAt(text, startOf(lists, event), lineEnd));
      }
    }
    check.warning = std::move(warning);
    return check;
  }
  // The usual case, decided by the names alone, without the automaton.
  if (namesApartByTable(table, names) == true) {
    check.namesApart = true;
    return check;
  }
  findNameInsideName(text, lists, lineEnd, check);
  return check;
}

}  // namespace rumitaku::bytes

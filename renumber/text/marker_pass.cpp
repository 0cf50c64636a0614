#include "renumber/text/marker_pass.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "renumber/text/assign.h"
#include "renumber/text/name_automaton.h"
#include "renumber/text/text_search.h"

// Why a run of targets that hold no marker character can be wrapped from one
// search of the text as it stood before the run: such a target matches only
// characters that were there before the run, since every character the run
// inserts is a marker character. An occurrence in the current text is thus an
// occurrence in the text before the run with no insertion point strictly
// inside; the mapping keeps order and overlap, so replace-all's left-to-right
// choice is the same on both. Every insertion is the marker itself, so the
// text after the run is the text before it with, at each position, as many
// markers as wrapped spans start or end there.
namespace rumitaku {
namespace {

bool holdsMarkerCharacter(std::u16string_view name) {
  return name.find_first_of(kMarker) != std::u16string_view::npos;
}

// The positions between characters where a marker has been inserted.
class InsertionPoints {
 public:
  explicit InsertionPoints(std::size_t textSize) : bits_(textSize / 64 + 1, 0) {}

  void add(std::size_t at) { bits_[at / 64] |= std::uint64_t{1} << (at % 64); }

  // Whether a point lies strictly between from and to.
  bool anyInside(std::size_t from, std::size_t to) const {
    if (to - from < 2) return false;
    const std::size_t first = from + 1;
    const std::size_t last = to - 1;
    std::size_t word = first / 64;
    const std::size_t lastWord = last / 64;
    std::uint64_t bits = bits_[word] & (~std::uint64_t{0} << (first % 64));
    while (word < lastWord) {
      if (bits != 0) return true;
      bits = bits_[++word];
    }
    return (bits & (~std::uint64_t{0} >> (63 - last % 64))) != 0;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

// Every occurrence of every name, grouped by the first of the equal names and
// in text order within each group: ends[first[n] .. first[n + 1]) are the
// last characters of name n's occurrences.
struct Occurrences {
  std::vector<std::size_t> first;
  std::vector<std::size_t> ends;
};

// The nearest node on each node's failure chain, itself excluded, that ends a name.
std::vector<NameAutomaton::Node> outputLinks(const NameAutomaton& automaton) {
  std::vector<NameAutomaton::Node> link(automaton.nodeCount(), NameAutomaton::kRoot);
  for (NameAutomaton::Node node = 1; node < automaton.nodeCount(); ++node) {
    const NameAutomaton::Node f = automaton.fail(node);
    link[node] = automaton.nameAt(f) != NameAutomaton::kNoName ? f : link[f];
  }
  return link;
}

Occurrences findOccurrences(std::u16string_view text, const NameAutomaton& automaton,
                            std::size_t nameCount) {
  const std::vector<NameAutomaton::Node> link = outputLinks(automaton);
  std::vector<std::size_t> endAt;
  std::vector<std::uint32_t> nameOf;
  automaton.forEachState(text, [&](std::size_t i, NameAutomaton::Node state) {
    for (NameAutomaton::Node node = state; node != NameAutomaton::kRoot; node = link[node]) {
      const std::uint32_t name = automaton.nameAt(node);
      if (name == NameAutomaton::kNoName) continue;
      endAt.push_back(i);
      nameOf.push_back(name);
    }
  });
  Occurrences result;
  result.first.assign(nameCount + 1, 0);
  for (std::uint32_t name : nameOf) ++result.first[name + 1];
  for (std::size_t n = 1; n <= nameCount; ++n) result.first[n] += result.first[n - 1];
  std::vector<std::size_t> fill(result.first.begin(), result.first.end() - 1);
  result.ends.resize(endAt.size());
  for (std::size_t k = 0; k < endAt.size(); ++k) result.ends[fill[nameOf[k]]++] = endAt[k];
  return result;
}

// Targets [from, to) in list order, none holding a marker character.
MarkedText wrapPlainRun(ScenarioText text, const std::vector<std::u16string>& targets,
                        std::size_t from, std::size_t to) {
  const std::vector<std::u16string_view> names(targets.begin() + static_cast<std::ptrdiff_t>(from),
                                               targets.begin() + static_cast<std::ptrdiff_t>(to));
  const NameAutomaton automaton(names);
  const Occurrences occurrences = findOccurrences(text, automaton, names.size());
  InsertionPoints inserted(text.size());
  std::vector<std::size_t> points;
  for (std::size_t t = 0; t < names.size(); ++t) {
    const NameAutomaton::Node node = automaton.nodeOfName(t);
    if (node == NameAutomaton::kRoot) continue;  // an empty name wraps nothing
    const std::uint32_t group = automaton.nameAt(node);
    const std::size_t length = names[t].size();
    for (std::size_t k = occurrences.first[group]; k < occurrences.first[group + 1]; ++k) {
      const std::size_t start = occurrences.ends[k] + 1 - length;
      const std::size_t end = start + length;
      // Also rejects an overlap with the target's own earlier occurrence,
      // whose end then lies inside this one.
      if (inserted.anyInside(start, end)) continue;
      inserted.add(start);
      inserted.add(end);
      points.push_back(start);
      points.push_back(end);
    }
  }
  std::sort(points.begin(), points.end());
  return {std::move(text), std::move(points)};
}

std::u16string wrapped(std::u16string_view name) {
  std::u16string result(kMarker);
  result += name;
  result += kMarker;
  return result;
}

}  // namespace

ScenarioText withMarkers(const MarkedText& marked) {
  if (marked.markersAt.empty()) return marked.text;
  ScenarioText result;
  result.reserve(marked.text.size() + marked.markersAt.size() * kMarker.size());
  std::size_t done = 0;
  for (std::size_t at : marked.markersAt) {
    result.append(marked.text, done, at - done);
    result.append(kMarker);
    done = at;
  }
  result.append(marked.text, done);
  return result;
}

MarkedText wrapTargets(ScenarioText text, const std::vector<std::u16string>& targets) {
  MarkedText marked{std::move(text), {}};
  std::size_t from = 0;
  while (from < targets.size()) {
    if (holdsMarkerCharacter(targets[from])) {
      // It may match across the markers inserted so far: one replace-all.
      if (!marked.markersAt.empty()) marked = {withMarkers(marked), {}};
      replaceAll(marked.text, targets[from], wrapped(targets[from]));
      ++from;
      continue;
    }
    std::size_t to = from + 1;
    while (to < targets.size() && !holdsMarkerCharacter(targets[to])) ++to;
    // Runs are maximal: what came before, if anything, was a replace-all.
    marked = wrapPlainRun(std::move(marked.text), targets, from, to);
    from = to;
  }
  return marked;
}

}  // namespace rumitaku

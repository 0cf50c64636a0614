#include "tests/reference/assign_one_pass.h"

#include "renumber/place_lines.h"

#include <algorithm>
#include <cstdint>

#include "renumber/text/marker.h"
#include "renumber/text/name_automaton.h"
#include "tests/reference/assign_literal.h"
#include "tests/reference/numbering_literal.h"

// Why one pass matches the literal algorithm under the conditions in the
// header: the marker pass of each target then wraps exactly its occurrences in
// the original text that overlap no span wrapped before, left to right, and
// the rewrite pass finds each wrapped name only around its own span, since
// every marker it can match was inserted, and between two spans stands at
// least one original character.
namespace rumitaku {
namespace {

// A stretch of the original text that the marker pass wraps, and whose target.
struct Span {
  std::uint32_t start;
  std::uint32_t target;
};

bool holdsMarkerCharacter(std::u16string_view name) {
  return name.find_first_of(kMarker) != std::u16string_view::npos;
}

// Between two wrapped spans, the rewrite pass sees an original character, the
// identifiers written so far and another original character; a target spelled
// like that would be matched there, around the markers of its neighbours.
bool holdsInnerIdentifier(std::u16string_view name) {
  constexpr std::size_t kIdLength = 7;  // CE_ and four digits; no plan goes beyond 9999
  for (std::size_t at = name.find(kIdPrefix, 1); at != std::u16string_view::npos;
       at = name.find(kIdPrefix, at + 1)) {
    if (at + kIdLength < name.size()) return true;
  }
  return false;
}

bool targetsFitOnePass(const std::vector<std::u16string>& targets) {
  return std::none_of(targets.begin(), targets.end(), [](const std::u16string& target) {
    return holdsMarkerCharacter(target) || holdsInnerIdentifier(target);
  });
}

bool anyNameTwice(std::vector<std::u16string> targets) {
  std::erase(targets, std::u16string());
  std::sort(targets.begin(), targets.end());
  return std::adjacent_find(targets.begin(), targets.end()) != targets.end();
}

// The last characters of every occurrence of each target, in text order:
// endsOf[t] for target t. With no name inside another, at most one target
// ends anywhere. The automaton knows the marker as one more name after the
// targets.
std::vector<std::vector<std::uint32_t>> findOccurrences(std::u16string_view text,
                                                        const NameAutomaton& automaton,
                                                        std::size_t targetCount,
                                                        bool& holdsMarker) {
  std::vector<std::vector<std::uint32_t>> endsOf(targetCount);
  automaton.forEachState(text, [&](std::size_t i, NameAutomaton::Node state) {
    const std::uint32_t name = automaton.nameAt(state);
    if (name == NameAutomaton::kNoName) return;
    if (name == targetCount) {
      holdsMarker = true;
      return;
    }
    endsOf[name].push_back(static_cast<std::uint32_t>(i));
  });
  return endsOf;
}

// The marker pass of target t wraps, left to right, its occurrences that
// overlap no span wrapped before. Two different names, neither inside the
// other, overlap only across an end, so testing the two end characters of an
// occurrence against the covered characters is enough.
std::vector<Span> claimSpans(std::size_t textSize, const std::vector<std::u16string>& targets,
                             const std::vector<std::vector<std::uint32_t>>& endsOf) {
  std::vector<bool> covered(textSize, false);
  std::vector<Span> spans;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    const std::size_t length = targets[t].size();
    for (const std::size_t last : endsOf[t]) {
      const std::size_t start = last + 1 - length;
      if (covered[start] || covered[last]) continue;
      std::fill(covered.begin() + static_cast<std::ptrdiff_t>(start),
                covered.begin() + static_cast<std::ptrdiff_t>(last + 1), true);
      spans.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(t)});
    }
  }
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.start < b.start; });
  return spans;
}

// Touching spans leave no original character between their markers; the
// rewrite pass could then read a new wrapped name across them.
bool anySpansTouch(const std::vector<Span>& spans, const std::vector<std::u16string>& targets) {
  for (std::size_t k = 1; k < spans.size(); ++k) {
    if (spans[k - 1].start + targets[spans[k - 1].target].size() == spans[k].start) return true;
  }
  return false;
}

// What the single pass needs to know about a text and its targets.
struct Survey {
  bool singlePass = false;
  std::vector<Span> spans;  // in text order, where singlePass
};

Survey survey(std::u16string_view text, const std::vector<std::u16string>& targets) {
  if (text.size() >= UINT32_MAX || !targetsFitOnePass(targets) || anyNameTwice(targets)) return {};
  // No target holds a marker character, so the marker stands inside no target
  // and no target inside it.
  std::vector<std::u16string_view> names(targets.begin(), targets.end());
  names.push_back(kMarker);
  const NameAutomaton automaton(names);
  if (automaton.hasNameInsideName()) return {};
  bool holdsMarker = false;
  const auto endsOf = findOccurrences(text, automaton, targets.size(), holdsMarker);
  std::vector<Span> spans = claimSpans(text.size(), targets, endsOf);
  if (holdsMarker || anySpansTouch(spans, targets)) return {};
  return {true, std::move(spans)};
}

// Rewritten in place when no identifier is longer than its name (moving
// forwards) or none shorter (moving backwards), since the writing then never
// overtakes the reading; fresh memory costs more than the copying.
ScenarioText rewrite(ScenarioText text, const std::vector<Span>& spans,
                     const std::vector<std::u16string>& targets,
                     const std::vector<IdAssignment>& plan) {
  std::size_t size = text.size();
  bool neverLonger = true;
  bool neverShorter = true;
  for (const Span& span : spans) {
    const std::size_t nameSize = targets[span.target].size();
    const std::size_t idSize = plan[span.target].newId.size();
    size = size - nameSize + idSize;
    neverLonger = neverLonger && idSize <= nameSize;
    neverShorter = neverShorter && idSize >= nameSize;
  }
  using Traits = std::char_traits<char16_t>;
  if (neverLonger) {
    std::size_t read = 0;
    std::size_t write = 0;
    for (const Span& span : spans) {
      Traits::move(text.data() + write, text.data() + read, span.start - read);
      write += span.start - read;
      const std::u16string& id = plan[span.target].newId;
      Traits::copy(text.data() + write, id.data(), id.size());
      write += id.size();
      read = span.start + targets[span.target].size();
    }
    Traits::move(text.data() + write, text.data() + read, text.size() - read);
    text.resize(size);
    return text;
  }
  if (neverShorter) {
    std::size_t read = text.size();
    std::size_t write = size;
    text.resize(size);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
      const std::size_t end = span->start + targets[span->target].size();
      write -= read - end;
      Traits::move(text.data() + write, text.data() + end, read - end);
      const std::u16string& id = plan[span->target].newId;
      write -= id.size();
      Traits::copy(text.data() + write, id.data(), id.size());
      read = span->start;
    }
    return text;
  }
  ScenarioText result;
  result.reserve(size);
  std::size_t done = 0;
  for (const Span& span : spans) {
    result.append(text, done, span.start - done);
    result.append(plan[span.target].newId);
    done = span.start + targets[span.target].size();
  }
  result.append(text, done);
  return result;
}

}  // namespace

bool takesSinglePass(std::u16string_view text, const std::vector<std::u16string>& targets) {
  return survey(text, targets).singlePass;
}

AssignResult assignIdsOnePass(ScenarioText text, const EventLists& lists, int startNumber,
                              bool replaceSubroutines) {
  const Survey found = survey(text, lists.targets);
  if (!found.singlePass) return assignIds(std::move(text), lists, startNumber, replaceSubroutines);
  auto plan = reference::literalPlan(lists, startNumber, replaceSubroutines);
  if (!plan) return {.limitExceeded = true, .text = {}, .plan = {}};
  FirstPlaces first(plan->size());
  for (const Span& span : found.spans) first.note(span.target, span.start);
  first.writeLines(*plan, std::u16string_view(text), kLineMark);
  ScenarioText rewritten = rewrite(std::move(text), found.spans, lists.targets, *plan);
  std::vector<std::size_t> places(plan->size(), 0);
  for (const Span& span : found.spans) ++places[span.target];
  for (std::size_t a = 0; a < plan->size(); ++a) (*plan)[a].places = places[a];
  return {.limitExceeded = false, .text = std::move(rewritten), .plan = std::move(*plan)};
}

}  // namespace rumitaku

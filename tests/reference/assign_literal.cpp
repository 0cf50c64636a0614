#include "tests/reference/assign_literal.h"

#include <algorithm>

#include "tests/reference/numbering_literal.h"
#include "tests/reference/text_search.h"

namespace rumitaku {
namespace {

std::u16string wrapped(std::u16string_view name) {
  std::u16string result(kMarker);
  result += name;
  result += kMarker;
  return result;
}

// The text being rewritten and, for each of its units, where in the text as
// read it stands: a unit of that text its own index, an inserted marker the
// index of the first unit of that text at or after it, an identifier the
// index of the first unit that it replaced.
struct TrackedText {
  ScenarioText text;
  std::vector<std::size_t> origin;
};

// Replace-all, left to right and without overlaps, as replaceAll does; the
// starts of the occurrences replaced, in the text before the replacement.
// insertedOrigin tells where the units of to stand, given the origins of the
// occurrence's units and that of the unit after it (readSize at the end).
template <class Origin>
std::vector<std::size_t> replaceTracked(TrackedText& tracked, std::u16string_view from,
                                        std::u16string_view to, std::size_t readSize,
                                        Origin insertedOrigin) {
  std::vector<std::size_t> starts;
  if (from.empty()) return starts;
  TrackedText result;
  std::size_t done = 0;
  const ScenarioText& text = tracked.text;
  for (std::size_t at = text.find(from); at != ScenarioText::npos; at = text.find(from, done)) {
    starts.push_back(at);
    result.text.append(text, done, at - done);
    result.origin.insert(result.origin.end(), tracked.origin.begin() + static_cast<long>(done),
                         tracked.origin.begin() + static_cast<long>(at));
    const std::size_t end = at + from.size();
    const std::size_t after = end < text.size() ? tracked.origin[end] : readSize;
    result.text.append(to);
    const std::vector<std::size_t> matched(tracked.origin.begin() + static_cast<long>(at),
                                           tracked.origin.begin() + static_cast<long>(end));
    std::vector<std::size_t> origins = insertedOrigin(matched, after, to.size());
    result.origin.insert(result.origin.end(), origins.begin(), origins.end());
    done = end;
  }
  result.text.append(text, done);
  result.origin.insert(result.origin.end(), tracked.origin.begin() + static_cast<long>(done),
                       tracked.origin.end());
  tracked = std::move(result);
  return starts;
}

// The line (from 1) of the unit at index of the text as read.
std::size_t lineOf(const ScenarioText& read, std::size_t index) {
  return 1 + static_cast<std::size_t>(std::count(
                 read.begin(), read.begin() + static_cast<long>(std::min(index, read.size())),
                 kLineMark));
}

}  // namespace

AssignResult assignIds(ScenarioText text, const EventLists& lists, int startNumber,
                       bool replaceSubroutines) {
  auto plan = reference::literalPlan(lists, startNumber, replaceSubroutines);
  if (!plan) return {.limitExceeded = true, .text = {}, .plan = {}};
  const ScenarioText read = text;
  TrackedText tracked{std::move(text), {}};
  for (std::size_t i = 0; i < read.size(); ++i) tracked.origin.push_back(i);
  for (const std::u16string& target : lists.targets) {
    // The opening marker stands before the name's first unit, the closing one
    // before the unit after the name.
    replaceTracked(tracked, target, wrapped(target), read.size(),
                   [](const std::vector<std::size_t>& matched, std::size_t after, std::size_t) {
                     std::vector<std::size_t> origins(kMarker.size(), matched.front());
                     origins.insert(origins.end(), matched.begin(), matched.end());
                     origins.insert(origins.end(), kMarker.size(), after);
                     return origins;
                   });
  }
  for (IdAssignment& assignment : *plan) {
    const std::vector<std::size_t> origins = tracked.origin;  // of the text the starts index
    const std::vector<std::size_t> starts =
        replaceTracked(tracked, wrapped(assignment.oldName), assignment.newId, read.size(),
                       [](const std::vector<std::size_t>& matched, std::size_t, std::size_t size) {
                         return std::vector<std::size_t>(size, matched.front());
                       });
    assignment.places = starts.size();
    for (std::size_t i = 0; i < starts.size() && i < kPlaceLinesKept; ++i) {
      assignment.placeLines.push_back(lineOf(read, origins[starts[i]]));
    }
  }
  return {.limitExceeded = false, .text = std::move(tracked.text), .plan = std::move(*plan)};
}

}  // namespace rumitaku

#include "tests/reference/assign_literal.h"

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

}  // namespace

AssignResult assignIds(ScenarioText text, const EventLists& lists, int startNumber,
                       bool replaceSubroutines) {
  auto plan = reference::literalPlan(lists, startNumber, replaceSubroutines);
  if (!plan) return {.limitExceeded = true, .text = {}, .plan = {}};
  for (const std::u16string& target : lists.targets) {
    replaceAll(text, target, wrapped(target));
  }
  for (IdAssignment& assignment : *plan) {
    assignment.places = countOccurrences(text, wrapped(assignment.oldName));
    replaceAll(text, wrapped(assignment.oldName), assignment.newId);
  }
  return {.limitExceeded = false, .text = std::move(text), .plan = std::move(*plan)};
}

}  // namespace rumitaku

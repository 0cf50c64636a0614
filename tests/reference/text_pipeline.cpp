#include "tests/reference/text_pipeline.h"

#include "renumber/messages.h"
#include "renumber/scenario_file.h"
#include "renumber/text/assign.h"
#include "renumber/text/assign_one_pass.h"
#include "renumber/text/text_search.h"
#include "tests/reference/assign_literal.h"
#include "tests/reference/name_check.h"
#include "tests/reference/scan.h"

namespace rumitaku::reference {

RewriteResult rewriteScenarioText(std::string bytes, const RewriteOptions& options,
                                  Assignment assignment) {
  const LineEnds ends = lineEndsOf(bytes);
  ScenarioText text = decodeScenario(bytes, ends);
  std::string().swap(bytes);
  const EventLists lists = scanConditionalEvents(text, options.replaceSubroutines);
  if (auto conflict = findNameConflict(text, lists, options.replaceSubroutines)) {
    return {.warning = std::move(conflict), .bytes = {}, .plan = {}};
  }
  const std::size_t markersBefore = countOccurrences(text, kMarker);
  AssignResult result =
      assignment == Assignment::OnePass
          ? assignIdsOnePass(std::move(text), lists, options.startNumber,
                             options.replaceSubroutines)
          : assignIds(std::move(text), lists, options.startNumber, options.replaceSubroutines);
  if (result.limitExceeded) {
    return {.warning = std::u16string(kLimitExceeded), .bytes = {}, .plan = {}};
  }
  if (auto leftover = findLeftoverMarkers(markersBefore, result.text)) {
    return {.warning = std::move(leftover), .bytes = {}, .plan = {}};
  }
  return {.warning = std::nullopt,
          .bytes = NewFileBytes(encodeScenario(result.text, ends)),
          .plan = std::move(result.plan)};
}

}  // namespace rumitaku::reference

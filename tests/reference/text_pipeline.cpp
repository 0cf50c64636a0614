/*
 * Renumbers a scenario held in memory, from code page 932 bytes to new bytes plus the plan of old
 * names and new identifiers. Each stage feeds the next: the decoded text is scanned and checked,
 * then moved into the assignment, whose result is checked again before encoding. Any refusal
 * leaves by exception, so a result is returned only when both checks pass.
 */
#include "tests/reference/text_pipeline.h"

#include "renumber/codec/cp932.h"
#include "renumber/messages.h"
#include "tests/reference/assign_literal.h"
#include "tests/reference/assign_one_pass.h"
#include "tests/reference/assign_result.h"
#include "tests/reference/failure.h"
#include "tests/reference/literal.h"
#include "tests/reference/scenario_codec.h"
#include "tests/reference/text_search.h"

namespace rumitaku::reference {

std::optional<Problem> findLeftoverMarkers(std::size_t markersBefore,
                                           std::u16string_view rewritten) {
  // A name listed twice gets wrapped twice: "A" with targets A, A keeps two markers around
  // CE_0001, and 2 > 0 reports it. Markers the scenario already held are tolerated.
  if (countOccurrences(rewritten, kMarker) <= markersBefore) return std::nullopt;
  return LeftoverMarker{toDisplayText(kMarker)};
}

RewriteResult rewriteScenarioText(std::string bytes, const RewriteOptions& options,
                                  Assignment assignment) {
  // Must precede the swap below, which empties bytes.
  const LineEnds ends = lineEndsIn(bytes);
  ScenarioText text = decodeScenario(bytes, ends);
  std::string().swap(bytes);
  const std::optional<ScannedEvents> scanned =
      literalScanWithLines(text, options.replaceSubroutines);
  if (!scanned) throw RenumberFailure(std::u16string(kNameStartsWithBrace));
  const EventLists& lists = scanned->lists;
  if (auto conflict = literalNameConflict(text, lists, options.replaceSubroutines)) {
    throw ProblemError(warningWithLinesOf(*conflict, *scanned, options.replaceSubroutines));
  }
  // Counted now because the assignment moves text away.
  const std::size_t markersBefore = countOccurrences(text, kMarker);
  AssignResult result =
      assignment == Assignment::OnePass
          ? assignIdsOnePass(std::move(text), lists, options.startNumber,
                             options.replaceSubroutines)
          : assignIds(std::move(text), lists, options.startNumber, options.replaceSubroutines);
  if (result.limitExceeded) {
    throw ProblemError(literalLimitWarning(lists, options.replaceSubroutines));
  }
  if (auto leftover = findLeftoverMarkers(markersBefore, result.text)) {
    throw ProblemError(*std::move(leftover));
  }
  // The last line always gains a line end: LF input "A\nB" comes back ending in LF.
  return {.bytes = NewFileBytes(encodeScenario(result.text, ends)), .plan = std::move(result.plan)};
}

}  // namespace rumitaku::reference

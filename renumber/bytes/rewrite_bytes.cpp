#include "renumber/bytes/rewrite_bytes.h"

#include <algorithm>
#include <cstdint>

#include "renumber/bytes/assemble_apart.h"
#include "renumber/bytes/assign_bytes.h"
#include "renumber/bytes/byte_survey.h"
#include "renumber/bytes/char_walk.h"
#include "renumber/bytes/fall_back_bytes.h"
#include "renumber/bytes/marker_in_text.h"
#include "renumber/bytes/name_check_bytes.h"
#include "renumber/bytes/output_bytes.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/bytes/scenario_lines.h"
#include "renumber/numbering.h"
#include "renumber/place_lines.h"
#include "renumber/problem.h"
#include "renumber/text/marker.h"

namespace rumitaku::bytes {
namespace {

std::u16string decodedName(std::string_view name, std::string_view lineEnd) {
  if (name.find(lineEnd) == std::string_view::npos) return decodedText(name);
  return decodedText(joinedName(name, lineEnd));
}

// The subroutines are decoded only where the plan reads them: to skip the
// identifiers of those that keep their names.
EventLists decodeLists(const ByteEventLists& lists, std::string_view lineEnd,
                       bool replaceSubroutines) {
  EventLists decoded;
  decoded.targets.reserve(lists.targets.size());
  for (const std::string& name : lists.targets) {
    decoded.targets.push_back(decodedName(name, lineEnd));
  }
  if (replaceSubroutines) return decoded;
  decoded.subroutines.reserve(lists.subroutines.size());
  for (const std::string& name : lists.subroutines) {
    decoded.subroutines.push_back(decodedName(name, lineEnd));
  }
  return decoded;
}

// The text the run reads: the bytes as read where their lines keep their
// ends (read-only ones where they came so), else a copy with the lines joined.
struct ScenarioLines {
  JoinedLines lines;
  std::string_view lineEnd;  // how its lines end: kJoinedLineEnd where they were joined
  ScenarioBytes bytes;       // the text is bytes.view()[0, lines.size)

  std::string_view text() const { return bytes.view().substr(0, lines.size); }
};

// Where every line ends alike in CR LF, or in LF, the text keeps them and
// the output writes them back as they were; otherwise the lines are joined.
ScenarioLines readLines(ScenarioBytes scenario) {
  const std::string_view bytes = scenario.view();
  const ByteSurvey survey = surveyBytes(bytes);
  if (survey.stop != ByteSurvey::kNone) {
    std::string copy = std::move(scenario).toString();
    joinScenarioLines(copy);  // throws the failure of the whole file
    throw ProblemError(InternalError{Inconsistency::ChecksDisagree});
  }
  const LineEnds ends = lineEndsOf(bytes);
  if (ends == LineEnds::CrLf && !survey.crLfOnly) {
    std::string buffer = std::move(scenario).toString();
    const JoinedLines lines = joinScenarioLines(buffer);
    return {.lines = lines, .lineEnd = kJoinedLineEnd, .bytes = ScenarioBytes(std::move(buffer))};
  }
  const std::string_view lineEnd = lineEndOf(ends);
  // No empty line after a final line end.
  const std::size_t size = bytes.size() - (bytes.ends_with(lineEnd) ? lineEnd.size() : 0);
  return {.lines = {.size = size, .marks = 0, .ends = ends},
          .lineEnd = lineEnd,
          .bytes = std::move(scenario)};
}

// The lines of each target's first places; the spans come in text order.
// A line ends in the text's own first byte of a line end, or in the joined
// text's line mark.
void notePlaceLines(std::vector<IdAssignment>& plan, const std::vector<Span>& spans,
                    std::string_view text, char lineEnd) {
  std::vector<std::size_t> starts;
  std::vector<std::uint32_t> targets;
  std::vector<std::uint8_t> noted(plan.size(), 0);
  std::size_t wanting = plan.size();
  for (const Span& span : spans) {
    if (wanting == 0) break;
    if (noted[span.target] == kPlaceLinesKept) continue;
    starts.push_back(span.start);
    targets.push_back(span.target);
    if (++noted[span.target] == kPlaceLinesKept) --wanting;
  }
  const std::vector<std::size_t> lines = FirstPlaces::linesOfStarts(starts, text, lineEnd);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::size_t>& placeLines = plan[targets[i]].placeLines;
    if (placeLines.empty()) placeLines.reserve(kPlaceLinesKept);
    placeLines.push_back(lines[i]);
  }
}

std::vector<std::string> encodeIds(const std::vector<IdAssignment>& plan) {
  std::vector<std::string> ids;
  ids.reserve(plan.size());
  for (const IdAssignment& assignment : plan) {
    ids.emplace_back(assignment.newId.begin(), assignment.newId.end());  // ASCII only
  }
  return ids;
}

// Where the single pass does not apply: the marker and rewrite passes on the
// bytes, the targets as they stand there. Lines that kept their own ends stay
// so where every target holds CR and LF only as whole line ends: the text
// then spells each name there as the joined text would, line end for line
// mark, and a name is found at the same characters in both. Only here can
// markers be left over, so only here are they counted.
RewriteResult rewriteOffTheSinglePass(ScenarioLines read, const std::vector<std::string>& targets,
                                      std::vector<IdAssignment> plan, std::size_t keptSubroutines) {
  std::vector<std::string> joinedTargets;
  joinedTargets.reserve(targets.size());
  for (const std::string& name : targets) joinedTargets.push_back(joinedName(name, read.lineEnd));
  const bool alreadyJoined = read.lineEnd == kJoinedLineEnd;
  // The passes keep positions in 32 bits; joined, the text may still fit.
  const bool keepEnds =
      !alreadyJoined && read.lines.size < UINT32_MAX &&
      std::none_of(joinedTargets.begin(), joinedTargets.end(), [](const std::string& name) {
        return name.find_first_of("\r\n") != std::string::npos;
      });
  JoinedLines lines = read.lines;
  ScenarioBytes::Kept kept;
  if (alreadyJoined || keepEnds) {
    kept = std::move(read.bytes).kept();
  } else {
    std::string buffer = std::move(read.bytes).toString();
    lines = joinScenarioLines(buffer);
    kept = ScenarioBytes(std::move(buffer)).kept();
  }
  const char lineEnd = keepEnds ? read.lineEnd.front() : kLineMarkByte;
  auto output = rewriteFallBack(kept.keeper, kept.bytes, lines, lineEnd,
                                keepEnds ? targets : joinedTargets, encodeIds(plan));
  if (!output) throw ProblemError(LeftoverMarker{std::u16string(kMarker)});
  for (std::size_t a = 0; a < plan.size(); ++a) {
    plan[a].places = output->places[a];
    plan[a].placeLines = std::move(output->placeLines[a]);
  }
  return {.bytes = std::move(output->bytes),
          .plan = std::move(plan),
          .keptSubroutines = keptSubroutines};
}

// The new file from the spans, each target's places counted: over the
// buffer in parts side by side where no identifier outgrows its name, else
// around the replacements.
NewFileBytes assembleSpans(ScenarioLines& read, const std::vector<Span>& spans,
                           const std::vector<std::string>& targets,
                           const std::vector<std::string>& ids, std::vector<IdAssignment>& plan) {
  const std::string_view text = read.text();
  std::string buffer;
  if (!read.bytes.isReadOnly()) {
    buffer = std::move(read.bytes).toString();
    if (std::optional<AssembledApart> apart =
            assembleApart(buffer, read.lines, spans, targets, ids)) {
      for (std::size_t t = 0; t < plan.size(); ++t) plan[t].places = apart->places[t];
      return std::move(apart->bytes);
    }
  }
  std::vector<Replacement> replacements;
  replacements.reserve(spans.size());
  for (const Span& span : spans) {
    replacements.push_back({span.start, targets[span.target].size(), ids[span.target]});
    ++plan[span.target].places;
  }
  if (read.bytes.isReadOnly()) {
    return assembleAround(std::move(read.bytes).kept().keeper, text, read.lines, replacements);
  }
  return assembleOutput(std::move(buffer), read.lines, replacements);
}

}  // namespace

RewriteResult rewriteScenarioBytes(std::string bytes, const RewriteOptions& options) {
  return rewriteScenarioBytes(ScenarioBytes(std::move(bytes)), options);
}

RewriteResult rewriteScenarioBytes(ScenarioBytes scenario, const RewriteOptions& options) {
  // Every kind alike, whatever its line ends: joined lines may make a text
  // short enough for the passes, lines kept as they are may not.
  if (scenario.view().size() > kLargestScenario) throw ProblemError(ScenarioTooLarge{});
  ScenarioLines read = readLines(std::move(scenario));
  const std::string_view text = read.text();
  const ByteEventLists lists = scanEvents(text, options.replaceSubroutines, read.lineEnd);
  const NameCheck check = checkNames(text, lists, options.replaceSubroutines, read.lineEnd);
  if (check.warning) throw ProblemError(*check.warning);
  EventLists decoded = decodeLists(lists, read.lineEnd, options.replaceSubroutines);
  auto plan = planIds(std::move(decoded), options.startNumber, options.replaceSubroutines);
  // planIds moves only the targets' names into the plan: their number and
  // the subroutines stay.
  if (!plan) {
    throw ProblemError(LimitExceeded{
        limitFacts(decoded, options.replaceSubroutines)});  // NOLINT(bugprone-use-after-move)
  }
  std::vector<std::u16string> keptNames =
      std::move(decoded.subroutines);  // NOLINT(bugprone-use-after-move)
  const auto spans =
      holdsMarker(text) ? std::nullopt : wrappedSpans(text, lists.targets, check.namesApart);
  const std::size_t kept = options.replaceSubroutines ? 0 : lists.subroutines.size();
  if (!spans) {
    RewriteResult result =
        rewriteOffTheSinglePass(std::move(read), lists.targets, std::move(*plan), kept);
    result.keptNames = std::move(keptNames);
    return result;
  }
  // With the single pass, no marker is in the text, in a target or in an
  // identifier, so none can be left over. The lines are noted before the
  // text becomes the output.
  notePlaceLines(*plan, *spans, text, read.lineEnd.front());
  NewFileBytes bytes = assembleSpans(read, *spans, lists.targets, encodeIds(*plan), *plan);
  return {.bytes = std::move(bytes),
          .plan = std::move(*plan),
          .keptSubroutines = kept,
          .keptNames = std::move(keptNames)};
}

}  // namespace rumitaku::bytes

#include "renumber/bytes/rewrite_bytes.h"

#include "renumber/bytes/assign_bytes.h"
#include "renumber/bytes/byte_survey.h"
#include "renumber/bytes/char_walk.h"
#include "renumber/bytes/fall_back_bytes.h"
#include "renumber/bytes/name_check_bytes.h"
#include "renumber/bytes/output_bytes.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/bytes/scenario_lines.h"
#include "renumber/failure.h"
#include "renumber/messages.h"
#include "renumber/numbering.h"
#include "renumber/text/marker.h"

namespace rumitaku::bytes {
namespace {

std::u16string decodedName(std::string_view name, std::string_view lineEnd) {
  if (name.find(lineEnd) == std::string_view::npos) return decodedText(name);
  return decodedText(joinedName(name, lineEnd));
}

// The subroutines are decoded only where the plan reads them: to skip the
// identifiers of those that keep their names.
EventLists decodedLists(const ByteEventLists& lists, std::string_view lineEnd,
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

// The text the run reads, in the buffer it was read into.
struct ScenarioLines {
  JoinedLines lines;         // the text is buffer[0, lines.size)
  std::string_view lineEnd;  // how its lines end: kJoinedLineEnd where they were joined
};

// Where every line ends alike in CR LF, or in LF, the text keeps them and
// the output writes them back as they were; otherwise the lines are joined.
ScenarioLines readLines(std::string& bytes) {
  const ByteSurvey survey = surveyBytes(bytes);
  if (survey.stop != ByteSurvey::kNone) {
    joinScenarioLines(bytes);  // throws the failure of the whole file
    throw RenumberFailure(std::u16string(kInternalError) + std::u16string(kChecksDisagree));
  }
  const LineEnds ends = lineEndsOf(bytes);
  if (ends == LineEnds::CrLf && !survey.crLfOnly) {
    return {joinScenarioLines(bytes), kJoinedLineEnd};
  }
  const std::string_view lineEnd = lineEndOf(ends);
  // No empty line after a final line end.
  const std::size_t size =
      bytes.size() - (std::string_view(bytes).ends_with(lineEnd) ? lineEnd.size() : 0);
  return {{.size = size, .marks = 0, .ends = ends}, lineEnd};
}

std::vector<std::string> idBytes(const std::vector<IdAssignment>& plan) {
  std::vector<std::string> ids;
  ids.reserve(plan.size());
  for (const IdAssignment& assignment : plan) {
    ids.emplace_back(assignment.newId.begin(), assignment.newId.end());  // ASCII only
  }
  return ids;
}

// Where the single pass does not apply: the marker and rewrite passes on the
// joined bytes, the targets as they stand there. Lines that kept their own
// ends are joined first, since the passes read line marks. Only here can
// markers be left over, so only here are they counted.
RewriteResult offTheSinglePass(std::string buffer, const ScenarioLines& read,
                               const std::vector<std::string>& targets,
                               std::vector<IdAssignment> plan, std::size_t keptSubroutines) {
  const JoinedLines joined =
      read.lineEnd == kJoinedLineEnd ? read.lines : joinScenarioLines(buffer);
  std::vector<std::string> joinedTargets;
  joinedTargets.reserve(targets.size());
  for (const std::string& name : targets) joinedTargets.push_back(joinedName(name, read.lineEnd));
  auto bytes = rewriteFallBack(std::move(buffer), joined, joinedTargets, idBytes(plan));
  if (!bytes) return {.warning = leftoverMarker(kMarker), .bytes = {}, .plan = {}};
  return {.warning = std::nullopt,
          .bytes = std::move(*bytes),
          .plan = std::move(plan),
          .keptSubroutines = keptSubroutines};
}

}  // namespace

RewriteResult rewriteScenarioBytes(std::string bytes, const RewriteOptions& options) {
  const ScenarioLines read = readLines(bytes);
  const JoinedLines& joined = read.lines;
  const std::string_view text(bytes.data(), joined.size);
  const ByteEventLists lists = scanEvents(text, options.replaceSubroutines, read.lineEnd);
  NameCheck check = checkNames(text, lists, options.replaceSubroutines, read.lineEnd);
  if (check.warning) return {.warning = std::move(check.warning), .bytes = {}, .plan = {}};
  auto plan = planIds(decodedLists(lists, read.lineEnd, options.replaceSubroutines),
                      options.startNumber, options.replaceSubroutines);
  if (!plan) return {.warning = std::u16string(kLimitExceeded), .bytes = {}, .plan = {}};
  const auto spans = wrappedSpans(text, lists.targets, check.namesApart);
  const std::size_t kept = options.replaceSubroutines ? 0 : lists.subroutines.size();
  if (!spans)
    return offTheSinglePass(std::move(bytes), read, lists.targets, std::move(*plan), kept);
  // With the single pass, no marker is in the text, in a target or in an
  // identifier, so none can be left over.
  const std::vector<std::string> ids = idBytes(*plan);
  std::vector<Replacement> replacements;
  replacements.reserve(spans->size());
  for (const Span& span : *spans) {
    replacements.push_back({span.start, lists.targets[span.target].size(), ids[span.target]});
  }
  return {.warning = std::nullopt,
          .bytes = assembleOutput(std::move(bytes), joined, replacements),
          .plan = std::move(*plan),
          .keptSubroutines = kept};
}

}  // namespace rumitaku::bytes

#include "renumber/bytes/rewrite_bytes.h"

#include "renumber/bytes/assign_bytes.h"
#include "renumber/bytes/char_walk.h"
#include "renumber/bytes/fall_back_bytes.h"
#include "renumber/bytes/name_check_bytes.h"
#include "renumber/bytes/output_bytes.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/bytes/scenario_lines.h"
#include "renumber/messages.h"
#include "renumber/numbering.h"
#include "renumber/text/assign.h"

namespace rumitaku::bytes {
namespace {

EventLists decodedLists(const ByteEventLists& lists) {
  EventLists decoded;
  decoded.targets.reserve(lists.targets.size());
  for (const std::string& name : lists.targets) decoded.targets.push_back(decodedText(name));
  for (const std::string& name : lists.subroutines)
    decoded.subroutines.push_back(decodedText(name));
  return decoded;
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
// bytes, the targets as they stand in the joined text. Only here can markers
// be left over, so only here are they counted.
RewriteResult offTheSinglePass(std::string buffer, const JoinedLines& joined,
                               const std::vector<std::string>& targets,
                               std::vector<IdAssignment> plan, std::size_t keptSubroutines) {
  auto bytes = rewriteFallBack(std::move(buffer), joined, targets, idBytes(plan));
  if (!bytes) return {.warning = leftoverMarker(kMarker), .bytes = {}, .plan = {}};
  return {.warning = std::nullopt,
          .bytes = std::move(*bytes),
          .plan = std::move(plan),
          .keptSubroutines = keptSubroutines};
}

}  // namespace

RewriteResult rewriteScenarioBytes(std::string bytes, const RewriteOptions& options) {
  const JoinedLines joined = joinScenarioLines(bytes);
  const std::string_view text(bytes.data(), joined.size);
  const ByteEventLists lists = scanEvents(text, options.replaceSubroutines);
  if (auto conflict = findNameConflict(text, lists, options.replaceSubroutines)) {
    return {.warning = std::move(conflict), .bytes = {}, .plan = {}};
  }
  const EventLists decoded = decodedLists(lists);
  auto plan = planIds(decoded, options.startNumber, options.replaceSubroutines);
  if (!plan) return {.warning = std::u16string(kLimitExceeded), .bytes = {}, .plan = {}};
  const auto spans = wrappedSpans(text, lists.targets);
  const std::size_t kept = options.replaceSubroutines ? 0 : lists.subroutines.size();
  if (!spans)
    return offTheSinglePass(std::move(bytes), joined, lists.targets, std::move(*plan), kept);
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
          .keptSubroutines = options.replaceSubroutines ? 0 : lists.subroutines.size()};
}

}  // namespace rumitaku::bytes

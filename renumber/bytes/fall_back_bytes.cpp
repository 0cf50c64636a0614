#include "renumber/bytes/fall_back_bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/cp932_units.h"
#include "renumber/bytes/output_bytes.h"
#include "renumber/place_lines.h"
#include "renumber/problem.h"
#include "renumber/text/marker_pass_impl.h"
#include "renumber/text/rewrite_pass_impl.h"

namespace rumitaku::bytes {
namespace {

// What the new file's pieces point into: the text, and the identifiers.
struct TextAndIds {
  std::shared_ptr<const void> text;
  std::vector<std::string> ids;
};

}  // namespace

std::optional<FallBackOutput> rewriteFallBack(const std::shared_ptr<const void>& keeper,
                                              std::string_view bytes, const JoinedLines& joined,
                                              char lineEnd, const std::vector<std::string>& targets,
                                              const std::vector<std::string>& ids) {
  // The rewrite pass keeps its positions in 32 bits, as the single pass does.
  if (joined.size > kLargestScenario) throw ProblemError(ScenarioTooLarge{});
  BasicMarkedText<Cp932Units> marked =
      marker_pass::wrapTargetsOf<Cp932Units>(keeper, bytes.substr(0, joined.size), targets);
  const std::vector<std::string_view> names(targets.begin(), targets.end());
  // The identifiers held from here on with the text, so that the pieces of
  // the new file can point into them.
  auto held = std::make_shared<TextAndIds>();
  held->ids = ids;
  const std::vector<std::string_view> idViews(held->ids.begin(), held->ids.end());
  std::vector<Replacement> replacements;
  std::vector<std::size_t> places(names.size());
  FirstPlaces first(names.size());
  {
    rewrite_pass::TokenRow<Cp932Units> row(marked, names, idViews);
    for (std::size_t a = 0; a < names.size(); ++a) {
      places[a] = row.replaceAllOf(a, first.roomOf(a), kPlaceLinesKept);
      first.setNoted(a, places[a]);
    }
    if (row.remainingMarkers() > marked.markersBefore) return std::nullopt;
    row.dropSearch();
    // Counted first: a vector grown by doubling would hold up to twice the pieces.
    std::size_t count = 0;
    row.forEachPiece([&](std::size_t, std::size_t, std::string_view) { ++count; });
    replacements.reserve(count);
    row.forEachPiece([&](std::size_t copyTo, std::size_t resumeAt, std::string_view piece) {
      replacements.push_back({copyTo, resumeAt - copyTo, piece});
    });
  }
  // Markers written out for a replace-all hold no line mark or line end:
  // only the size of the text can have changed.
  JoinedLines lines = joined;
  lines.size = marked.text.size();
  held->text = std::move(marked.keeper);
  NewFileBytes output =
      assembleAroundHeld(std::shared_ptr<const void>(held), marked.text, lines, replacements);
  // The starts index marked.text, which holds every line end of the text and
  // stays in place while the output holds it. Counted once the output's own
  // memory is taken, so that the few numbers per name split none of it.
  std::vector<std::vector<std::size_t>> placeLines = first.lines(marked.text, lineEnd);
  return FallBackOutput{std::move(output), std::move(places), std::move(placeLines)};
}

}  // namespace rumitaku::bytes

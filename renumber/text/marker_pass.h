// The marker pass for any targets, without a replace-all per target.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "renumber/shared_types.h"
#include "renumber/text/text_units.h"

namespace rumitaku {

// A text with the marker still to be inserted before the unit at each of
// markersAt (ascending; a point repeats for each marker, the size appends).
template <class Units>
struct BasicMarkedText {
  typename Units::String text;
  std::vector<std::size_t> markersAt;
  // What the marker pass knows and the rewrite pass need not find out again:
  // wrapped occurrences of targets with no marker character (position in the
  // text and index of the target, ascending by position; not necessarily
  // all), and that the text itself holds no marker.
  std::vector<std::pair<std::size_t, std::uint32_t>> opens;
  bool markerFree = false;
  // The markers the text held before the pass, counted by wrapTargets.
  std::size_t markersBefore = 0;
};

using MarkedText = BasicMarkedText<Utf16Units>;

// The text after wrapping each target in kMarker, one replace-all per target
// in list order, exactly as the literal assignment's first pass leaves it.
// One search of the text for all targets, linear in the text and the
// occurrences; a target with a marker character costs a search of the text
// and a look around each marker to insert, and when it matches across those
// markers, a replace-all and a new search for the targets after it.
MarkedText wrapTargets(ScenarioText text, const std::vector<std::u16string>& targets);

// The text with its markers inserted.
ScenarioText withMarkers(const MarkedText& marked);

}  // namespace rumitaku

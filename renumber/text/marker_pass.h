// The text between the marker pass and the rewrite pass, over any units
// (text_units.h); the passes themselves are in marker_pass_impl.h and
// rewrite_pass_impl.h.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "renumber/text/text_units.h"

namespace rumitaku {

// A text with the marker still to be inserted before the unit at each of
// markersAt (ascending; a point repeats for each marker, the size appends).
// Positions are kept in 32 bits: the passes take texts shorter than
// UINT32_MAX units only, and a row of them per occurrence is most of their memory.
template <class Units>
struct BasicMarkedText {
  // The text, held in place by keeper: read-only bytes the pass was given,
  // or a text of its own once it had to change it.
  std::shared_ptr<const void> keeper;
  typename Units::View text;
  std::vector<std::uint32_t> markersAt;
  // What the marker pass knows and the rewrite pass need not find out again:
  // wrapped occurrences of targets with no marker character (position in the
  // text and index of the target, ascending by position; not necessarily
  // all), that the text itself holds no marker, or, once textMarkersKnown,
  // where it holds one (ascending).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> opens;
  bool markerFree = false;
  bool textMarkersKnown = false;
  std::vector<std::uint32_t> textMarkers;
  // The markers the text held before the pass, counted by wrapTargets.
  std::size_t markersBefore = 0;

  // Holds a text of its own.
  void own(typename Units::String owned) {
    auto held = std::make_shared<const typename Units::String>(std::move(owned));
    text = *held;
    keeper = std::move(held);
  }
};

}  // namespace rumitaku

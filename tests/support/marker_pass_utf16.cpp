/*
 * Binds the shared marker pass templates to UTF-16 units: wrapTargets yields the marked text,
 * withMarkers turns that into plain text.
 */
#include "tests/support/marker_pass_utf16.h"

#include "renumber/text/marker_pass_impl.h"

namespace rumitaku {

ScenarioText withMarkers(const MarkedText& marked) { return marker_pass::withMarkersOf(marked); }

MarkedText wrapTargets(ScenarioText text, const std::vector<std::u16string>& targets) {
  return marker_pass::wrapTargetsOf<Utf16Units>(std::move(text), targets);
}

}  // namespace rumitaku

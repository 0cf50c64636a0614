// The marker pass on UTF-16 text, without a replace-all per target.
#pragma once

#include <string>
#include <vector>

#include "renumber/text/marker_pass.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/utf16_units.h"

namespace rumitaku {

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

// The marker pass for any targets, without a replace-all per target.
#pragma once

#include <string>
#include <vector>

#include "renumber/shared_types.h"

namespace rumitaku {

// The text after wrapping each target in kMarker, one replace-all per target
// in list order, exactly as the literal assignment's first pass leaves it.
// Linear in the text (and the occurrences of the targets) for each run of
// targets that hold no marker character, and for each target that holds one.
ScenarioText wrapTargets(ScenarioText text, const std::vector<std::u16string>& targets);

}  // namespace rumitaku

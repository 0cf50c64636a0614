// The literal assignment: the reference that every faster one must equal.
#pragma once

#include "tests/reference/assign_result.h"

namespace rumitaku {

// Wrap every target in the marker, then replace each wrapped name by its
// identifier, one replace-all pass per target and step.
AssignResult assignIds(ScenarioText text, const EventLists& lists, int startNumber,
                       bool replaceSubroutines);

}  // namespace rumitaku

// The rewrite pass on wrapped UTF-16 text, without a replace-all per target.
#pragma once

#include <vector>

#include "renumber/numbering.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/marker_pass_utf16.h"

namespace rumitaku {

// The text after replacing, for each assignment in order, every occurrence of
// kMarker + old name + kMarker by the new identifier in the marked text, as
// the literal assignment's second pass leaves it. Near-linear in the text.
// places, when given, gets each assignment's number of replacements.
ScenarioText rewriteWrapped(MarkedText marked, const std::vector<IdAssignment>& plan,
                            std::vector<std::size_t>* places = nullptr);

}  // namespace rumitaku

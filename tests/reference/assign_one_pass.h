// The assignment in one pass over UTF-16 text, and the literal one where the
// single pass cannot run: an independent reading of the byte pipeline's
// single pass (renumber/bytes/assign_bytes.*), for the tests.
#pragma once

#include "tests/reference/assign_result.h"

namespace rumitaku {

// Returns exactly what assignIds returns, and throws what it throws.
// The single pass is taken when
//   - no target holds one of the marker's characters,
//   - no non-empty target stands twice or inside another target,
//   - no target holds "CE_" with a character before it and at least five after it,
//   - the text does not hold the marker and is shorter than 2^32 - 1 characters,
//   - no two of the spans that the marker pass would wrap touch each other.
// Empty targets are allowed in the pass. Otherwise the literal algorithm
// (assign_literal.h) runs.
AssignResult assignIdsOnePass(ScenarioText text, const EventLists& lists, int startNumber,
                              bool replaceSubroutines);

// Whether assignIdsOnePass takes the single pass for this text and these targets.
bool takesSinglePass(std::u16string_view text, const std::vector<std::u16string>& targets);

}  // namespace rumitaku

// The numbering read literally: a 16-bit counter counted up from the start
// number, and while subroutines keep their names, a number skipped whose
// identifier is exactly the name of one of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renumber/numbering.h"

namespace rumitaku::reference {

// "CE_" and the number in decimal, zeros in front up to four digits.
std::u16string literalId(int number);

// Each target with its identifier, in order; nullopt when a number would
// pass 9999. Throws RenumberFailure when the counter passes 32767.
std::optional<std::vector<IdAssignment>> literalPlan(const EventLists& lists, int startNumber,
                                                     bool replaceSubroutines);

}  // namespace rumitaku::reference

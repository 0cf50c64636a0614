// The ID plan: which CE_ identifier each target gets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/shared_types.h"

namespace rumitaku {

inline constexpr std::u16string_view kIdPrefix = u"CE_";
inline constexpr std::int16_t kMaxId = 9999;

// "CE_" and the number padded with zeros to at least four digits.
std::u16string formatId(long long number);

// The identifier of each target in order, skipping those of subroutines that
// keep their names; nullopt when a number would pass kMaxId.
// Throws RenumberFailure when the 16-bit counter overflows.
std::optional<std::vector<IdAssignment>> planIds(const EventLists& lists, int startNumber,
                                                 bool replaceSubroutines);

}  // namespace rumitaku

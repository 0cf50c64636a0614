// Giving every target its CE_ identifier and rewriting the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/types.h"

namespace rumitaku {

inline constexpr std::u16string_view kIdPrefix = u"CE_";
inline constexpr std::int16_t kMaxId = 9999;
// Wraps each old name between the marker pass and the rewrite pass.
inline constexpr std::u16string_view kMarker = u"■▲●";

struct AssignResult {
  bool limitExceeded = false;
  ScenarioText text;               // the rewritten text, unless limitExceeded
  std::vector<IdAssignment> plan;  // each target with its identifier, in order
};

// "CE_" and the number padded with zeros to at least four digits.
std::u16string formatId(long long number);

// The identifier of each target in order, skipping those of subroutines that
// keep their names; nullopt when a number would pass kMaxId.
// Throws RenumberFailure when the 16-bit counter overflows.
std::optional<std::vector<IdAssignment>> planIds(const EventLists& lists, int startNumber,
                                                 bool replaceSubroutines);

// The reference algorithm: wrap every target in the marker, then replace each
// wrapped name by its identifier, one replace-all pass per target and step.
AssignResult assignIds(ScenarioText text, const EventLists& lists, int startNumber,
                       bool replaceSubroutines);

}  // namespace rumitaku

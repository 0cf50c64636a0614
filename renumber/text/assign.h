// What every assignment shares: the marker and the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/numbering.h"
#include "renumber/shared_types.h"

namespace rumitaku {

// Wraps each old name between the marker pass and the rewrite pass.
inline constexpr std::u16string_view kMarker = u"■▲●";

struct AssignResult {
  bool limitExceeded = false;
  ScenarioText text;               // the rewritten text, unless limitExceeded
  std::vector<IdAssignment> plan;  // each target with its identifier, in order
};

}  // namespace rumitaku

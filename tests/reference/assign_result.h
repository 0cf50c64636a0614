// What the UTF-16 assignments of the references return.
#pragma once

#include <vector>

#include "renumber/numbering.h"
#include "renumber/text/marker.h"
#include "tests/reference/scenario_codec.h"

namespace rumitaku {

struct AssignResult {
  bool limitExceeded = false;
  ScenarioText text;               // the rewritten text, unless limitExceeded
  std::vector<IdAssignment> plan;  // each target with its identifier, in order
};

}  // namespace rumitaku

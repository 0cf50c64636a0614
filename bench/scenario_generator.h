// Synthetic scenarios for measuring the run: many conditional events with
// conditions, logic, references to other events and calls of subroutines.
#pragma once

#include "renumber/shared_types.h"

namespace rumitaku::bench {

struct ScenarioShape {
  int events = 9000;      // conditional events to renumber
  int subroutines = 300;  // events marked as subroutines, kept by default
  int bodyRepeat = 1;     // how often each event repeats its condition and logic lines
};

// The scenario as the run reads it (lines joined by the line mark). Japanese
// text with trail bytes 0x5C (表, ソ, 能) throughout; names neither repeat nor
// stand inside one another, so a default run renumbers every event.
ScenarioText generateScenario(const ScenarioShape& shape);

}  // namespace rumitaku::bench

// Synthetic scenarios for measuring the run: many conditional events with
// conditions, logic, references to other events and calls of subroutines.
#pragma once

#include "renumber/shared_types.h"

#include <array>
#include <string_view>

namespace rumitaku::bench {

// The kinds of scenario on which the single-pass assignment does not apply.
enum class FallBack {
  None,
  MarkerInText,           // the text holds ■▲● already
  MarkerCharacterInName,  // a name holds ■
  IdentifierInName,       // a name holds CE_ with a character before it and five after it
  TouchingNames,          // two names stand side by side
};

inline constexpr std::array<FallBack, 4> kFallBackKinds{
    FallBack::MarkerInText, FallBack::MarkerCharacterInName, FallBack::IdentifierInName,
    FallBack::TouchingNames};

// "none", "marker-in-text", ... as the generator's command line takes them.
std::string_view nameOf(FallBack kind);

struct ScenarioShape {
  int events = 9000;      // conditional events to renumber
  int subroutines = 300;  // events marked as subroutines, kept by default
  int bodyRepeat = 1;     // how often each event repeats its condition and logic lines
  FallBack fallBack = FallBack::None;
};

// The scenario as the run reads it (lines joined by the line mark). Japanese
// text with trail bytes 0x5C (表, ソ, 能) throughout; names neither repeat nor
// stand inside one another, so a default run renumbers every event.
ScenarioText generateScenario(const ScenarioShape& shape);

}  // namespace rumitaku::bench

// The generated scenario bent, each a different way, so that its assignment
// leaves the single pass: for measuring those inputs against the usual one.
#pragma once

#include <string_view>

#include "tests/reference/scenario_codec.h"

namespace rumitaku::test {

enum class Detour {
  None,                   // the scenario as generated
  MarkerCharacterInName,  // an event in the middle named with a marker character
  NameTwice,              // two events in the middle with the same name
  NameInsideName,         // an event named after another one and a letter more
  IdentifierInName,       // an event named with CE_ and digits between other characters
  MarkerInText,           // the marker written in a message
  TouchingNames,          // two references written with nothing between them
};

inline constexpr Detour kDetours[] = {
    Detour::None,           Detour::MarkerCharacterInName, Detour::NameTwice,
    Detour::NameInsideName, Detour::IdentifierInName,      Detour::MarkerInText,
    Detour::TouchingNames,
};

std::string_view detourName(Detour detour);

// The scenario from generateScenario, bent the given way: every occurrence of
// an event's name is renamed, or a few characters are added.
ScenarioText bendScenario(ScenarioText text, Detour detour);

}  // namespace rumitaku::test

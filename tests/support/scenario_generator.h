// Synthetic scenarios for the benchmark, the robustness tests and the size
// check: one function, its kinds and sizes chosen by plain options.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "tests/reference/scenario_codec.h"

namespace rumitaku::test {

enum class ScenarioKind {
  // Many events with conditions, logic, references in every direction and
  // calls of subroutines; Japanese text with trail bytes 0x5C (表, ソ, 能)
  // throughout. Names neither repeat nor stand inside one another, so a
  // default run renumbers every event.
  Varied,
  // Events EV_00000, EV_00001, ... each referring to the one before, with
  // padding lines of ASCII so that the file can be made large.
  Chain,
  // No sections at all: one line of the name EV_00000 and a blank, repeated.
  OneLine,
};

// Varied scenarios on which the single-pass assignment does not apply.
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

struct ScenarioOptions {
  ScenarioKind kind = ScenarioKind::Varied;
  int events = 9000;              // events to renumber; OneLine: names on the line
  int subroutines = 300;          // Varied: events marked as subroutines, kept by default
  int bodyRepeat = 1;             // Varied: how often each event repeats its condition and logic
  std::size_t paddingLines = 0;   // Chain: message lines, spread evenly, the rest in the first
  std::size_t paddingLength = 0;  // Chain: characters of each padding line
  FallBack fallBack = FallBack::None;  // Varied: a trap that leaves the single pass
};

// The scenario as the run reads it: lines joined by the line mark.
ScenarioText generateScenario(const ScenarioOptions& options);

// The same scenario as its file holds it: code page 932, CR LF after every line.
std::string generateScenarioBytes(const ScenarioOptions& options);

}  // namespace rumitaku::test

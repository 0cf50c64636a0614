// The console's own words: its problems, its streams' failures, the line of
// --check and the tally at the end of many runs. The core's problems are
// worded by renumber/messages.cpp.
#pragma once

#include <filesystem>
#include <string>

#include "cli/console_problem.h"

namespace rumitaku::cli {

struct Tally;

// Standard input, where a scenario's name would stand.
inline constexpr std::u16string_view kStandardInputShown = u"標準入力";

std::u16string describe(const ConsoleProblem& problem);

// A failure of the console's own streams (FileProblem with the subject
// StandardInput or StandardOutput), after the program's name.
std::u16string streamFailure(const FileProblem& problem);

// --check: the scenario, as shown, would change.
std::u16string wouldChangeLine(std::u16string_view shownScenario);

// One line for the end of many runs: how many were written, warned and failed.
std::u16string summaryOf(const Tally& tally);

}  // namespace rumitaku::cli

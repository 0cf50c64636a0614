// The start button with several files chosen: each run in turn, one box at the end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "renumber/run.h"
#include "window/form/message_window.h"

namespace rumitaku::form {

// Runs request once for each of files, showing nothing of each run, then one
// box over window: how many were written, warned about and failed, and in its
// details each file's name and what its run said. A file whose new file an
// earlier one makes too is refused as a warning, and one that is another's new
// file is skipped uncounted, each with why (as the console does). The cursor
// is busy throughout and off before the box. Returns the worst outcome.
RunOutcome runEach(const RenumberRequest& request, const std::vector<std::filesystem::path>& files,
                   MessageWindow& window);

// One file's part of the details: its name, then the text its own box would show.
std::u16string outcomeOf(const std::filesystem::path& file, const RunReport& report);

}  // namespace rumitaku::form

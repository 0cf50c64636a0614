// No two scenarios of one run write one file.
#pragma once

#include <vector>

#include "cli/inputs.h"

namespace rumitaku::cli {

// Before anything is written, skips each input that is the new file of another
// input of the run (it need not exist yet), and refuses each scenario whose
// new file an earlier scenario of the run makes too: the first one keeps its run.
void refuseSharedOutputs(std::vector<Job>& jobs);

}  // namespace rumitaku::cli

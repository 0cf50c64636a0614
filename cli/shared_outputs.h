// No two scenarios of one run write one file.
#pragma once

#include <vector>

#include "cli/inputs.h"

namespace rumitaku::cli {

// Before anything is written, refuses each scenario whose output an earlier
// scenario of the run makes too, and each scenario that an earlier one's output
// would replace before it is read; the first one keeps its run.
void refuseSharedOutputs(std::vector<Job>& jobs);

}  // namespace rumitaku::cli

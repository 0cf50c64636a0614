// The scenarios of one command, run one after another or several at once,
// with the same output, order and statuses either way.
#pragma once

#include <functional>
#include <vector>

#include "cli/inputs.h"

namespace rumitaku::cli {

// Calls run for every job and then take with the job and its status, in the
// jobs' order.
// Several named scenarios run at once, each's console output held until those
// before it are written; standard input and a single job run as they are.
void runBatch(const std::vector<Job>& jobs, const std::function<int(const Job&)>& run,
              const std::function<void(const Job&, int)>& take);

}  // namespace rumitaku::cli

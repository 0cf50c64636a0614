// The line that tells what a run did, after its message.
#pragma once

#include <string>

#include "renumber/shared_types.h"

namespace rumitaku::cli {

// Japanese, one line; a dry run says what a run would do.
std::u16string summaryLine(const RunSummary& summary, bool dryRun);

}  // namespace rumitaku::cli

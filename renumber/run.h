// The renumbering run behind the start button.
#pragma once

#include "renumber/shared_types.h"

namespace rumitaku {

// Performs one whole run and reports every outcome through notifier; returns
// after the last message has been closed.
RunOutcome runRenumber(const RenumberRequest& request, Notifier& notifier);

}  // namespace rumitaku

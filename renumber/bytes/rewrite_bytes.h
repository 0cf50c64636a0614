// The run's pipeline on the code page 932 bytes of the scenario.
#pragma once

#include <string>

#include "renumber/rewrite.h"

namespace rumitaku::bytes {

// Checks and joins the lines, scans, checks the names, numbers and rewrites,
// all on the bytes; decodes only names.
RewriteResult rewriteScenarioBytes(std::string bytes, const RewriteOptions& options);

}  // namespace rumitaku::bytes

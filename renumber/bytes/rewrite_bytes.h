// The run's pipeline on the code page 932 bytes of the scenario.
#pragma once

#include <string>

#include "renumber/rewrite.h"
#include "renumber/scenario_bytes.h"

namespace rumitaku::bytes {

// Checks and joins the lines, scans, checks the names, numbers and rewrites,
// all on the bytes; decodes only names. Read-only bytes are copied only where
// a stage changes them; the new file may be pieces of them, kept alive with it.
RewriteResult rewriteScenarioBytes(ScenarioBytes scenario, const RewriteOptions& options);
// The same on a buffer of the caller's.
RewriteResult rewriteScenarioBytes(std::string bytes, const RewriteOptions& options);

}  // namespace rumitaku::bytes

// The run's pipeline on UTF-16 text, as the product first had it: decode the
// whole file, scan, check, assign, check again, encode.
#pragma once

#include <string>

#include "renumber/rewrite.h"
#include "tests/reference/scenario_codec.h"

namespace rumitaku::reference {

enum class Assignment {
  OnePass,  // assignIdsOnePass: the single pass, or the marker and rewrite passes
  Literal,  // assignIds, the marker and rewrite passes as written
};

RewriteResult rewriteScenarioText(std::string bytes, const RewriteOptions& options,
                                  Assignment assignment);

}  // namespace rumitaku::reference

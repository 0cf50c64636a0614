// The run's pipeline on UTF-16 text, as the product first had it: decode the
// whole file, scan, check, assign, check again, encode. The scan and the name
// checks are the literal readings of their rules (literal.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "renumber/rewrite.h"
#include "tests/reference/scenario_codec.h"

namespace rumitaku::reference {

enum class Assignment {
  OnePass,  // assignIdsOnePass: the single pass, or the marker and rewrite passes
  Literal,  // assignIds, the marker and rewrite passes as written
};

// After numbering: the warning when the rewritten text holds the marker more
// often than the scenario did, or nullopt.
std::optional<Problem> findLeftoverMarkers(std::size_t markersBefore,
                                           std::u16string_view rewritten);

RewriteResult rewriteScenarioText(std::string bytes, const RewriteOptions& options,
                                  Assignment assignment);

}  // namespace rumitaku::reference

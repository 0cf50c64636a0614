// The assignment on the joined bytes where the single pass does not apply.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/scenario_lines.h"
#include "renumber/new_file_bytes.h"

namespace rumitaku::bytes {

// The new file's bytes after the marker pass and the rewrite pass over the
// text bytes[0, joined.size), its lines joined or kept with their own ends
// (exactly the literal algorithm's result), made of pieces around the text
// as assembleAround does; nullopt when markers are left over. keeper holds the
// bytes in place until the output is written. targets are spelled as the
// text spells them; ids are their identifiers, in order. Nothing of the text
// is decoded or copied, unless a target matches across markers inserted
// before it. Counts each target's replacements, and finds the lines of the
// first ones: lineEnd is the byte that ends each line of the text.
struct FallBackOutput {
  NewFileBytes bytes;
  std::vector<std::size_t> places;                   // each target's replacements, in order
  std::vector<std::vector<std::size_t>> placeLines;  // the lines of each target's first ones
};

std::optional<FallBackOutput> rewriteFallBack(const std::shared_ptr<const void>& keeper,
                                              std::string_view bytes, const JoinedLines& joined,
                                              char lineEnd, const std::vector<std::string>& targets,
                                              const std::vector<std::string>& ids);

}  // namespace rumitaku::bytes

// The new file made over the scenario's own buffer in parts side by side,
// where no identifier is longer than the name it replaces and the lines keep
// their own ends: the usual scenario.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "renumber/bytes/assign_bytes.h"
#include "renumber/bytes/scenario_lines.h"
#include "renumber/new_file_bytes.h"

namespace rumitaku::bytes {

// What the spans became, and how many places each target has.
struct AssembledApart {
  NewFileBytes bytes;
  std::vector<std::size_t> places;  // by target
};

// The text buffer[0, joined.size) with each span's name (targets[target])
// replaced by ids[target] and the final line end after it, in that many parts
// (0: as many as pay for the text's size); each part's output moves up to the
// part's own start, and the file is the parts in order. nullopt where an
// identifier is longer than its name or the lines were joined: the output
// could then overtake what a part has still to read.
std::optional<AssembledApart> assembleApart(std::string& buffer, const JoinedLines& joined,
                                            const std::vector<Span>& spans,
                                            const std::vector<std::string>& targets,
                                            const std::vector<std::string>& ids,
                                            std::size_t parts = 0);

}  // namespace rumitaku::bytes

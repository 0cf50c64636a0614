// The assignment in one pass over the joined bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::bytes {

// A stretch of the joined bytes that the marker pass wraps, and whose target.
struct Span {
  std::uint32_t start;
  std::uint32_t target;
};

// The spans in text order, where the single pass matches the literal
// algorithm (read on the characters the bytes spell): no target holds a
// marker character, none that is not empty stands twice or inside another,
// none holds "CE_" with a character before it and at least five after it, the
// text holds no marker, and no two spans touch; nullopt otherwise. namesApart: no
// target stands inside another, as the name checks found; then each name is
// verified where it may begin instead of walking the name automaton, in that
// many parts side by side (0: as many as pay for the text's size).
std::optional<std::vector<Span>> wrappedSpans(std::string_view text,
                                              const std::vector<std::string>& targets,
                                              bool namesApart = false, std::size_t parts = 0);

}  // namespace rumitaku::bytes

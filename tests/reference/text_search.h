// Plain, case-sensitive text search and replace-all on UTF-16 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rumitaku {

// Replaces every occurrence of from, left to right and without overlaps.
// An empty from changes nothing.
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);

// The first occurrence of part at or after from, or npos; as text.find, but
// checking sixteen characters at a time for the first unit of part.
std::size_t findText(std::u16string_view text, std::u16string_view part, std::size_t from = 0);

// The first index at or after from that holds a or b, or npos.
std::size_t findEither(std::u16string_view text, char16_t a, char16_t b, std::size_t from = 0);

bool contains(std::u16string_view text, std::u16string_view part);

// Non-overlapping occurrences, counted left to right; none for an empty part.
std::size_t countOccurrences(std::u16string_view text, std::u16string_view part);

}  // namespace rumitaku

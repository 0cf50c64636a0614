// Reading the start number the way it is typed into the number field.
#pragma once

#include <cstdint>
#include <string_view>

namespace rumitaku {

// Reads the leading number of text (sign, digits with one point, exponent),
// skipping blanks, tabs and line feeds anywhere, and rounds it half to even.
// A text without a leading number reads as 0. Full-width digits count as digits.
// Throws a ProblemError (StartNumberTooLarge) when the value lies outside the
// 32-bit signed range.
std::int32_t parseStartNumber(std::u16string_view text);

}  // namespace rumitaku

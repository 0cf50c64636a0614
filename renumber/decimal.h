// A number in decimal digits, as the texts and the identifiers show it.
#pragma once

#include <string>

namespace rumitaku {

inline std::u16string decimal(long long value) {
  const std::string ascii = std::to_string(value);
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace rumitaku

#include "renumber/messages.h"

#include <exception>
#include <string>
#include <type_traits>

namespace rumitaku {

std::u16string decimal(long long value) {
  const std::string ascii = std::to_string(value);
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string displayPath(const std::filesystem::path& path) {
  try {
    return path.u16string();
  } catch (const std::exception&) {
    // A name that is not valid in the system's encoding: show it byte by byte.
    const auto& native = path.native();
    std::u16string shown;
    for (auto c : native) {
      shown.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)));
    }
    return shown;
  }
}

}  // namespace rumitaku

// The code page 932 check a byte at a time, as the surveys of the product
// must find it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace rumitaku {

// The offset of the first byte at which decodeCp932 would stop, or nullopt.
std::optional<std::size_t> findInvalidCp932(std::string_view bytes);

}  // namespace rumitaku

// Bytes given as many pieces, handed on in few blocks.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace rumitaku {

// Pieces of this size and larger are handed on where they lie; smaller ones
// are gathered into blocks of at most kGathered bytes.
inline constexpr std::size_t kHandedWhere = std::size_t{1} << 16;
inline constexpr std::size_t kGathered = std::size_t{1} << 20;

// The pieces in order to take, block by block: the small ones gathered in one
// buffer, reused, so that many pieces take few calls; never all joined.
void forEachBlock(std::span<const std::string_view> pieces,
                  const std::function<void(std::string_view)>& take);

}  // namespace rumitaku

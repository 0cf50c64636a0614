// The marker that wraps each old name between the marker pass and the rewrite
// pass; its code page 932 bytes in renumber/bytes/.
#pragma once

#include <string_view>

namespace rumitaku {

inline constexpr std::u16string_view kMarker = u"■▲●";

}  // namespace rumitaku

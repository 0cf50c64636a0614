// Windows' wide strings are UTF-16, as the form's texts are: the two convert
// unit for unit.
#pragma once

#include <string>
#include <string_view>

namespace rumitaku::win32 {

inline std::wstring wide(std::u16string_view text) { return {text.begin(), text.end()}; }

inline std::u16string utf16(std::wstring_view text) { return {text.begin(), text.end()}; }

}  // namespace rumitaku::win32

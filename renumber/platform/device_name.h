// The file names that Windows keeps for its devices, whatever the folder: a
// path ending in one names the device, not a file. Internal to platform/; its
// own header so that the tests reach it on every system.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace rumitaku::platform {

// Whether text is name in any case of the letters a-z; name is in capitals.
inline bool isInAnyCase(std::wstring_view text, std::wstring_view name) {
  return text.size() == name.size() &&
         std::equal(text.begin(), text.end(), name.begin(), [](wchar_t a, wchar_t b) {
           return (a >= L'a' && a <= L'z' ? static_cast<wchar_t>(a - L'a' + L'A') : a) == b;
         });
}

// True for CON, PRN, AUX, NUL, COM0-9, LPT0-9 (with the superscript digits
// 1-3 too), CONIN$ and CONOUT$, in any case, with or without an extension
// ("NUL.snr", "con.tar.gz") and with blanks before it ("AUX .snr").
inline bool namesADevice(std::wstring_view fileName) {
  std::wstring_view stem = fileName.substr(0, fileName.find(L'.'));
  while (stem.ends_with(L' ')) stem.remove_suffix(1);
  constexpr std::array<std::wstring_view, 6> kNames{L"CON", L"PRN",    L"AUX",
                                                    L"NUL", L"CONIN$", L"CONOUT$"};
  if (std::any_of(kNames.begin(), kNames.end(),
                  [stem](std::wstring_view name) { return isInAnyCase(stem, name); })) {
    return true;
  }
  if (stem.size() != 4) return false;
  const std::wstring_view port = stem.substr(0, 3);
  const wchar_t digit = stem[3];
  return (isInAnyCase(port, L"COM") || isInAnyCase(port, L"LPT")) &&
         ((digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
          digit == L'\u00B3');
}

}  // namespace rumitaku::platform

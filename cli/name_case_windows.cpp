#include <windows.h>

#include <utility>

#include "cli/name_case.h"

namespace rumitaku::cli {

bool foldsCase(const std::filesystem::path&) { return true; }

namespace {

// The name in one case by the invariant table; a name the table cannot map
// stays as it is.
std::wstring inOneCase(std::wstring name, DWORD mapping) {
  if (name.empty()) return name;
  std::wstring mapped(name.size(), L'\0');
  const int size = static_cast<int>(name.size());
  const int got = ::LCMapStringEx(LOCALE_NAME_INVARIANT, mapping, name.data(), size, mapped.data(),
                                  size, nullptr, nullptr, 0);
  return got == size ? mapped : name;
}

}  // namespace

// Upper case, as the file system compares names.
std::wstring caseFolded(std::wstring name) { return inOneCase(std::move(name), LCMAP_UPPERCASE); }

// Lower case, as on other systems, so that _ stands before the letters everywhere.
std::wstring nameOrderKey(std::wstring name) { return inOneCase(std::move(name), LCMAP_LOWERCASE); }

}  // namespace rumitaku::cli

#include <windows.h>

#include "cli/name_case.h"

namespace rumitaku::cli {

bool foldsCase(const std::filesystem::path&) { return true; }

// Upper case by the invariant table, as the file system compares names; a name
// the table cannot map stays as it is.
std::wstring caseFolded(std::wstring name) {
  if (name.empty()) return name;
  std::wstring upper(name.size(), L'\0');
  const int size = static_cast<int>(name.size());
  const int mapped = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(), size,
                                     upper.data(), size, nullptr, nullptr, 0);
  return mapped == size ? upper : name;
}

}  // namespace rumitaku::cli

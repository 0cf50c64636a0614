/*
 * Filters paths first by name and then by a look at the disk, so a search through dropped files
 * asks the file system only about names with the wanted extension and stops at the first match.
 */
#include "window/form/handed_files.h"

#include <exception>

#include "renumber/platform/platform.h"

namespace rumitaku::form {
namespace {

bool hasScenarioExtension(const std::filesystem::path& path) {
  const auto extension = path.extension().u16string();
  // Four units are the dot plus three letters, which keeps extension[i + 1] in range below;
  // ".snr2" has five and fails here.
  if (extension.size() != 4 || extension[0] != u'.') return false;
  const std::u16string_view wanted = u"snr";
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const char16_t c = extension[i + 1];
    const char16_t lower = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    if (lower != wanted[i]) return false;
  }
  return true;
}

}  // namespace

bool isStartupFile(const std::filesystem::path& path) {
  if (path.empty()) return false;
  try {
    return platform::isOrdinaryFile(path);
  } catch (const std::exception&) {
    return false;
  }
}

bool isDroppableScenario(const std::filesystem::path& path) {
  return hasScenarioExtension(path) && isStartupFile(path);
}

std::optional<std::filesystem::path> firstDroppableScenario(
    const std::vector<std::filesystem::path>& dropped) {
  for (const auto& path : dropped) {
    if (isDroppableScenario(path)) return path;
  }
  return std::nullopt;
}

}  // namespace rumitaku::form

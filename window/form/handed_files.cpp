#include "window/form/handed_files.h"

#include <exception>

#include "renumber/file_problem.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "renumber/problem.h"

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

std::vector<std::filesystem::path> droppableScenarios(
    const std::vector<std::filesystem::path>& dropped) {
  std::vector<std::filesystem::path> scenarios;
  for (const auto& path : dropped) {
    if (isDroppableScenario(path)) scenarios.push_back(path);
  }
  return scenarios;
}

std::u16string pathLine(std::u16string_view first, std::size_t more) {
  if (more == 0) return std::u16string(first);
  return std::u16string(first) + u" ほか " + decimal(static_cast<long long>(more)) + u" 個";
}

std::optional<std::u16string> refusalOfStartupFile(const std::filesystem::path& path) {
  // A look that fails is said as such, whichever of them it was.
  try {
    if (platform::isOrdinaryFile(path)) return std::nullopt;
    if (platform::isSpecialFile(path)) return scenarioNotOrdinary(path);
    return describe(ScenarioMissing{.scenario = path, .folder = platform::isFolder(path)});
  } catch (const FileError& error) {
    return describe(error.problem());
  }
}

StartFiles startFilesOf(const std::vector<std::filesystem::path>& named) {
  StartFiles files;
  for (const std::filesystem::path& path : named) {
    if (auto refusal = refusalOfStartupFile(path)) {
      files.refused.push_back(std::move(*refusal));
    } else {
      files.chosen.push_back(path);
    }
  }
  return files;
}

std::u16string startWarning(const StartFiles& files) {
  std::u16string warning;
  for (const std::u16string& refusal : files.refused) {
    warning += (warning.empty() ? u"" : u"\r\n\r\n") + refusal;
  }
  return warning;
}

}  // namespace rumitaku::form

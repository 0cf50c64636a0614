#include "tests/robust/robust_support.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "renumber/platform.h"

namespace rumitaku::robust {

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("rumitaku-robust-" + std::to_string(random()) + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have left folders without write or search bits behind.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> readIfPresent(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("could not write a test file");
}

std::vector<std::filesystem::path> leftoverTemporaries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().native().ends_with(platform::kTempSuffix)) found.push_back(entry.path());
  }
  return found;
}

namespace {

std::string eventName(int number) {
  std::string digits = std::to_string(number);
  return "EV_" + std::string(5 - digits.size(), '0') + digits;
}

}  // namespace

std::string generatedScenario(int events, std::size_t paddingLines, std::size_t paddingLength) {
  std::string text =
      "Scenario {\r\n\tTitle\t: \x83\x65\x83\x58\x83\x67\r\n}\r\nConditionalEvent {\r\n";
  const std::string padding = "\t\t\tMessage\t: " + std::string(paddingLength, 'x') + "\r\n";
  for (int i = 0; i < events; ++i) {
    text += "\t" + eventName(i) + " {\r\n\t\tCondition {\r\n";
    if (i > 0) text += "\t\t\tAfter\t: " + eventName(i - 1) + "\r\n";
    text += "\t\t}\r\n\t\tLogic {\r\n";
    const std::size_t lines = paddingLines / static_cast<std::size_t>(events) +
                              (i == 0 ? paddingLines % static_cast<std::size_t>(events) : 0);
    for (std::size_t line = 0; line < lines; ++line) text += padding;
    text += "\t\t}\r\n\t}\r\n";
  }
  text += "}\r\nEnding {\r\n\tFirst\t: " + eventName(0) + "\r\n}\r\n";
  return text;
}

}  // namespace rumitaku::robust

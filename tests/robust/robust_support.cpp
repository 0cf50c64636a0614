#include "tests/robust/robust_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "renumber/platform/platform.h"

namespace rumitaku::robust {

std::optional<std::string> readIfPresent(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> leftoverTemporaries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().native().ends_with(platform::kTempSuffix)) found.push_back(entry.path());
  }
  return found;
}

namespace {

bool isCursorEvent(const std::string& event) { return event == "busy on" || event == "busy off"; }

}  // namespace

bool touchedCursor(const RecordingNotifier& notifier) {
  return std::any_of(notifier.events.begin(), notifier.events.end(), isCursorEvent);
}

bool leftCursorOff(const RecordingNotifier& notifier) {
  const auto last = std::find_if(notifier.events.rbegin(), notifier.events.rend(), isCursorEvent);
  return last != notifier.events.rend() && *last == "busy off";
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

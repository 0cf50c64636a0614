/*
 * Looks at what a run left behind, on disk and in a notifier's recorded events, and builds input
 * for further runs. Both cursor checks share one filter, so other events never count. No state is
 * kept between calls.
 */
#include "tests/robust/robust_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "renumber/platform/platform.h"
#include "tests/support/scenario_generator.h"

namespace rumitaku::robust {

std::optional<std::string> readIfPresent(const std::filesystem::path& path) {
  std::error_code error;
  // With the error code, a failed lookup yields false instead of throwing; an empty file still
  // gives an empty string, not nullopt.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> leftoverTemporaries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Compares from the last dot on, in this folder only, not its subfolders.
    if (entry.path().extension() == std::filesystem::path(platform::kTempSuffix)) {
      found.push_back(entry.path());
    }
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
  // Searched from the back: "busy on", "busy off", then another event finds "busy off". Without
  // cursor events this is rend(), which must not be dereferenced.
  const auto last = std::find_if(notifier.events.rbegin(), notifier.events.rend(), isCursorEvent);
  return last != notifier.events.rend() && *last == "busy off";
}

std::string generatedScenario(int events, std::size_t paddingLines, std::size_t paddingLength) {
  return test::generateScenarioBytes({.kind = test::ScenarioKind::Chain,
                                      .events = events,
                                      .paddingLines = paddingLines,
                                      .paddingLength = paddingLength});
}

}  // namespace rumitaku::robust

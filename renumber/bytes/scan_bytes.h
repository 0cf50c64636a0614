// Finding the conditional events in the joined bytes by the fixed texts,
// matched only where a character starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::bytes {

inline constexpr std::string_view kSectionHeader = "ConditionalEvent {\x01";
inline constexpr std::string_view kBlockEnd = "\t\t}\x01\t}\x01";
inline constexpr std::string_view kEventTest1 = "Condition {";
inline constexpr std::string_view kEventTest2 = "Logic";
inline constexpr std::string_view kSubroutineMark = "SubRoutine\t: YES";

// The names as their bytes, in file order.
struct ByteEventLists {
  std::vector<std::string> targets;
  std::vector<std::string> subroutines;
};

// The lists scanConditionalEvents gives for the decoded text, and its failure.
ByteEventLists scanEvents(std::string_view joined, bool replaceSubroutines);

}  // namespace rumitaku::bytes

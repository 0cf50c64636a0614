// Finding the conditional events in the joined bytes by the fixed texts,
// matched only where a character starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::bytes {

// The line end in the text the scan reads: the line mark 0x01 of joined
// lines, or the file's own CR LF or LF where every line ends so. A name is
// given as the text spells it.
inline constexpr std::string_view kJoinedLineEnd = "\x01";

inline constexpr std::string_view kSectionHeader = "ConditionalEvent {";  // and a line end
// The seam between two events, kBlockEnd, spans three lines: this one, then
// kBlockEndLastLine, each followed by a line end; blockEndOf spells it whole.
inline constexpr std::string_view kBlockEndFirstLine = "\t\t}";
inline constexpr std::string_view kBlockEndLastLine = "\t}";
std::string blockEndOf(std::string_view lineEnd);
inline constexpr std::string_view kEventTest1 = "Condition {";
inline constexpr std::string_view kEventTest2 = "Logic";
inline constexpr std::string_view kSubroutineMark = "SubRoutine\t: YES";

// The names as their bytes, in file order, and where each event starts in
// the text (its piece, after the seam before it), side by side with them.
struct ByteEventLists {
  std::vector<std::string> targets;
  std::vector<std::string> subroutines;
  std::vector<std::size_t> targetStarts = {};
  std::vector<std::size_t> subroutineStarts = {};
};

// The line, counted from 1, that holds position at of the text.
std::size_t lineAt(std::string_view text, std::size_t at, std::string_view lineEnd);

// The names to renumber and the subroutines' names, in file order, of the
// conditional events between the seams, found in that many parts side by
// side (0: as many as pay for the text's size). Throws a ProblemError for
// the first event whose piece starts with its brace (NameStartsWithBrace).
ByteEventLists scanEvents(std::string_view text, bool replaceSubroutines,
                          std::string_view lineEnd = kJoinedLineEnd, std::size_t parts = 0);

// The name as the joined text would spell it: each line end one 0x01.
std::string joinedName(std::string_view name, std::string_view lineEnd);

}  // namespace rumitaku::bytes

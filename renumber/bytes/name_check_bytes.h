// The name checks of the run on the joined bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/scan_bytes.h"

namespace rumitaku::bytes {

struct NameCheck {
  std::optional<std::u16string> warning;
  // No name, target or subroutine, stands inside a different one.
  bool namesApart = false;
  // The events the warning is about, as indices into the targets followed
  // by the subroutines: for a name inside another, the target and the other;
  // for a name that stands twice, each of its events that keeps or takes it.
  bool inside = false;
  std::vector<std::size_t> events = {};
};

// The warning the name checks give for the decoded text and lists; the
// text and the names end their lines in lineEnd.
NameCheck checkNames(std::string_view text, const ByteEventLists& lists, bool replaceSubroutines,
                     std::string_view lineEnd = kJoinedLineEnd);

// The line that follows the check's warning: where its events stand in text,
// whose lists give where each event starts.
std::u16string eventsWhere(const NameCheck& check, const ByteEventLists& lists,
                           std::string_view text, std::string_view lineEnd = kJoinedLineEnd);

}  // namespace rumitaku::bytes

// The name checks of the run on the joined bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "renumber/bytes/scan_bytes.h"

namespace rumitaku::bytes {

// The warning findNameConflict gives for the decoded text and lists, or
// nullopt; the text and the names end their lines in lineEnd.
std::optional<std::u16string> findNameConflict(std::string_view text, const ByteEventLists& lists,
                                               bool replaceSubroutines,
                                               std::string_view lineEnd = kJoinedLineEnd);

}  // namespace rumitaku::bytes

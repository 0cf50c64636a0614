// The new file's bytes, assembled from the joined text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/scenario_lines.h"
#include "renumber/new_file_bytes.h"

namespace rumitaku::bytes {

// Bytes of the joined text that become other bytes; in text order, apart.
struct Replacement {
  std::size_t start;
  std::size_t length;
  std::string_view with;
};

// The joined text bytes[0, joined.size) with the replacements made, each line
// followed by its line end (joined.ends); the empty text gives no bytes. Assembled over the
// buffer's own memory whenever the room behind the joined text is enough, else
// given as pieces of the buffer between copies of the replacements.
NewFileBytes assembleOutput(std::string buffer, const JoinedLines& joined,
                            const std::vector<Replacement>& replacements);

// The same from text[0, joined.size), bytes that keeper keeps in place and
// that are only read: always pieces of the text between copies of the
// replacements, keeper held with them.
NewFileBytes assembleAround(std::shared_ptr<const void> keeper, std::string_view text,
                            const JoinedLines& joined,
                            const std::vector<Replacement>& replacements);

// The same where keeper keeps the replacements' texts in place too: they are
// pieces as well, not copied (a copy of an identifier for each of hundreds of
// thousands of replacements was some 5 MB of a 201 MB run's peak).
NewFileBytes assembleAroundHeld(std::shared_ptr<const void> keeper, std::string_view text,
                                const JoinedLines& joined,
                                const std::vector<Replacement>& replacements);

}  // namespace rumitaku::bytes

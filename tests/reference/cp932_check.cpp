/*
 * Walks from the front, since only the bytes before tell a lead byte from a second byte.
 */
#include "tests/reference/cp932_check.h"

#include "renumber/codec/cp932.h"

namespace rumitaku {

std::optional<std::size_t> findInvalidCp932(std::string_view bytes) {
  const Cp932Bytes& classes = cp932Bytes();
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    if (!classes.isLead(data[i])) {
      ++i;
      continue;
    }
    // The end test comes first, so a lead in last place never causes a read past the bytes.
    if (i + 1 == n || !classes.isPair(data[i], data[i + 1])) return i;
    i += 2;
  }
  return std::nullopt;
}

}  // namespace rumitaku

#include "renumber/codec/cp932_names.h"

#include <string>

#include "renumber/codec/cp932.h"

namespace rumitaku {

NameCharacter nameCharacterAt(std::string_view bytes) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  const Cp932Bytes& classes = cp932Bytes();
  const bool pair = classes.isLead(first) && bytes.size() > 1 &&
                    classes.isPair(first, static_cast<unsigned char>(bytes[1]));
  // Windows gives the other single bytes above ASCII code points of its own
  // (U+0080, private ones) that no font draws.
  const bool single = first < 0x80 || (first >= 0xA1 && first <= 0xDF);
  if (!pair && !single) return {1, u'\uFFFD'};
  std::u16string unit;
  decodeCp932(bytes.substr(0, pair ? 2 : 1), unit);
  return {pair ? std::size_t{2} : std::size_t{1}, unit.empty() ? u'\uFFFD' : unit[0]};
}

}  // namespace rumitaku

// Input of the targets that take a text and the lists of the scan: the bytes
// cut at each 0x00, the text first, then one name per piece, a subroutine
// when it starts with '#'. Each piece is read as code page 932.
#pragma once

#include <string_view>

#include "fuzz/fuzz_input.h"
#include "renumber/numbering.h"
#include "tests/reference/scenario_codec.h"

namespace rumitaku::fuzz {

struct TextAndLists {
  ScenarioText text;
  EventLists lists;
};

inline TextAndLists textAndListsOf(std::string_view bytes) {
  TextAndLists result;
  std::size_t start = 0;
  bool first = true;
  while (start <= bytes.size()) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    std::u16string piece = decodedPrefix(bytes.substr(start, end - start));
    if (first) {
      result.text = std::move(piece);
      first = false;
    } else if (!piece.empty() && piece.front() == u'#') {
      result.lists.subroutines.push_back(piece.substr(1));
    } else {
      result.lists.targets.push_back(std::move(piece));
    }
    start = end + 1;
  }
  return result;
}

}  // namespace rumitaku::fuzz

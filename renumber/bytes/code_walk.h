// The name automaton driven by the characters of code page 932 bytes.
#pragma once

#include <string_view>

#include "renumber/bytes/char_walk.h"
#include "renumber/text/name_automaton.h"

namespace rumitaku::bytes {

// Calls visit(lastByte, state) for every character of text after which the
// state is not kRoot, in text order; lastByte is the character's last byte.
// The automaton knows the names by their codes (codesOf).
template <class Visit>
void forEachCodeState(const NameAutomaton& automaton, std::string_view text, Visit visit) {
  const Cp932Bytes& classes = cp932Bytes();
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  NameAutomaton::Node state = NameAutomaton::kRoot;
  for (std::size_t i = 0; i < size;) {
    char16_t code = data[i];
    std::size_t length = 1;
    if (classes.isLead(data[i])) {
      code = static_cast<char16_t>(code << 8 | data[i + 1]);
      length = 2;
    }
    i += length;
    if (state == NameAutomaton::kRoot && !automaton.startsName(code)) continue;
    state = automaton.next(state, code);
    if (state != NameAutomaton::kRoot) visit(i - 1, state);
  }
}

}  // namespace rumitaku::bytes

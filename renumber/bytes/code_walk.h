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
  // The code of the character at i; a lead byte always has its trail byte.
  auto codeAt = [&](std::size_t i, std::size_t& length) {
    const unsigned lead = classes.isLead(data[i]) ? 1u : 0u;
    length = 1 + lead;
    return static_cast<char16_t>(lead ? (data[i] << 8 | data[i + 1]) : data[i]);
  };
  NameAutomaton::Node state = NameAutomaton::kRoot;
  std::size_t length = 0;
  for (std::size_t i = 0; i < size; i += length) {
    char16_t code = codeAt(i, length);
    if (state == NameAutomaton::kRoot) {
      // The common case: a tight loop over characters that start no name.
      while (!automaton.startsName(code)) {
        i += length;
        if (i >= size) return;
        code = codeAt(i, length);
      }
    }
    state = automaton.next(state, code);
    if (state != NameAutomaton::kRoot) visit(i + length - 1, state);
  }
}

}  // namespace rumitaku::bytes

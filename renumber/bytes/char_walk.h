// Walking code page 932 bytes that have passed the reading's check: where
// characters start, and one 16-bit code per character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "renumber/codec/cp932.h"

namespace rumitaku::bytes {

// The byte itself, or lead << 8 | trail: distinct characters get distinct
// codes, and the ASCII characters keep theirs.
inline char16_t codeAt(std::string_view text, std::size_t at, const Cp932Bytes& classes) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (!classes.isLead(first)) return first;
  return static_cast<char16_t>(first << 8 | static_cast<unsigned char>(text[at + 1]));
}

inline std::size_t charLength(std::string_view text, std::size_t at, const Cp932Bytes& classes) {
  return classes.isLead(static_cast<unsigned char>(text[at])) ? 2 : 1;
}

// The codes of a name's characters, for the name automaton.
std::u16string codesOf(std::string_view name);

// Whether positions asked in rising order start a character. A byte that
// cannot lead a pair ends a character, so only the run of possible leads
// right before a position is read, and never twice.
class CharStarts {
 public:
  // knownStart: a character start at or before every position asked.
  CharStarts(std::string_view text, std::size_t knownStart)
      : text_(text), known_(knownStart), classes_(cp932Bytes()) {}

  bool at(std::size_t position) {
    std::size_t runStart = position;
    while (runStart > known_ && classes_.isLead(static_cast<unsigned char>(text_[runStart - 1]))) {
      --runStart;
    }
    // Every byte of the run from runStart on leads a pair with the next one.
    const bool start = (position - runStart) % 2 == 0;
    known_ = start ? position : position + 1;
    return start;
  }

 private:
  std::string_view text_;
  std::size_t known_;
  const Cp932Bytes& classes_;
};

// The first occurrence of part at a character start at or after from, which
// is a character start itself; npos when there is none.
std::size_t findAtCharStart(std::string_view text, std::string_view part, std::size_t from = 0);

inline bool containsAtCharStart(std::string_view text, std::string_view part) {
  return findAtCharStart(text, part) != std::string_view::npos;
}

// The characters of text decoded to UTF-16, for messages and the plan.
std::u16string decodedText(std::string_view text);

}  // namespace rumitaku::bytes

// The name automaton driven by the characters of code page 932 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/bytes/char_walk.h"
#include "renumber/text/name_automaton.h"

namespace rumitaku::bytes {

// The pairs of bytes with which a name can begin where a character starts:
// a double-byte first character, or a single-byte one followed by the first
// byte of the name's second character (by any byte, when that is all of it).
class NameBeginnings {
 public:
  explicit NameBeginnings(const std::vector<std::string_view>& names);

  bool at(const unsigned char* pair) const {
    const unsigned index = pair[0] << 8 | pair[1];
    return (bits_[index >> 6] >> (index & 63)) & 1;
  }
  // The last byte of a text has no byte after it to look at.
  bool atLast(unsigned char byte) const { return single_[byte]; }

  // The first position at or after from where at() holds, or size - 1 when
  // none holds before it. Eight positions are ruled out at a time where the
  // names begin in only a few ways.
  std::size_t next(const unsigned char* data, std::size_t from, std::size_t size) const {
    std::size_t i = from;
    while (i + 9 <= size) {
      if (!wordMayBegin(data + i)) {
        i += 8;
        continue;
      }
      for (const std::size_t end = i + 8; i < end; ++i) {
        if (at(data + i)) return i;
      }
    }
    while (i + 1 < size && !at(data + i)) ++i;
    return i;
  }

 private:
  static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  static constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  static constexpr std::size_t kMostWays = 4;

  // The high bit of every byte equal to the pattern's byte, and of some just
  // above one: never a byte missed, sometimes one too many.
  static std::uint64_t equalBytes(std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t x = word ^ pattern;
    return (x - kOnes) & ~x & kHighs;
  }

  bool wordMayBegin(const unsigned char* at) const {
    if (ways_.size() > kMostWays) return true;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, at, 8);
    std::memcpy(&second, at + 1, 8);
    std::uint64_t found = 0;
    for (const Way& way : ways_) {
      found |=
          equalBytes(first, way.first) & (way.anySecond ? kHighs : equalBytes(second, way.second));
    }
    return found != 0;
  }

  struct Way {
    std::uint64_t first;
    std::uint64_t second;
    bool anySecond;
  };

  std::array<std::uint64_t, 65536 / 64> bits_{};
  std::array<bool, 256> single_{};
  std::vector<Way> ways_;
};

// Calls visit(lastByte, state) for every character of text after which the
// state is not kRoot, in text order, but for a first character of no name
// that is not followed by a second character of one (the state is back at
// kRoot a character later, as if it had never left it); lastByte is the
// character's last byte. The automaton knows the names by their codes
// (codesOf), the beginnings by their bytes.
template <class Visit>
void forEachCodeState(const NameAutomaton& automaton, const NameBeginnings& beginnings,
                      std::string_view text, Visit visit) {
  const Cp932Bytes& classes = cp932Bytes();
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  NameAutomaton::Node state = NameAutomaton::kRoot;
  std::size_t i = 0;
  std::size_t known = 0;  // a character start at or before i
  while (i < size) {
    if (state == NameAutomaton::kRoot) {
      // The common case: bytes that begin no name are passed over without
      // knowing where their characters start; that is settled only where a pair stands that may
      // begin one.
      i = beginnings.next(data, i, size);
      if (i + 1 == size && !beginnings.atLast(data[i])) return;
      std::size_t runStart = i;
      while (runStart > known && classes.isLead(data[runStart - 1])) --runStart;
      if ((i - runStart) % 2 != 0) {
        // A trail byte: its character ended here.
        known = ++i;
        continue;
      }
    }
    known = i;
    const bool lead = classes.isLead(data[i]);
    const auto code = static_cast<char16_t>(lead ? (data[i] << 8 | data[i + 1]) : data[i]);
    i += lead ? 2 : 1;
    state = automaton.next(state, code);
    if (state != NameAutomaton::kRoot) visit(i - 1, state);
  }
}

}  // namespace rumitaku::bytes

// The names of the temporary files beside an output, for both platforms: the
// output's name, a random part and the marker. A later run for the same output
// tells its leftovers by them. Internal to platform_*.cpp and their tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "renumber/platform/platform.h"

namespace rumitaku::platform {

// How long a temporary file stands unwritten before a later run takes it for
// the leftover of a killed one; a younger one may belong to a run still going.
inline constexpr std::chrono::minutes kLeftoverAge{10};

// The usual limit of a file name: bytes on POSIX, UTF-16 units on Windows.
// A Windows name on a share that a Linux server backs must also fit in as
// many UTF-8 bytes, so Windows' temporaries fit both.
inline constexpr std::size_t kMaxNameUnits = 255;
inline constexpr std::size_t kRandomDigits = 12;

// A unit that continues the character before it (UTF-8 trail byte, low
// surrogate), where a name must not be cut.
inline bool continuesCharacter(char unit) {
  return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
}
inline bool continuesCharacter(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// What the unit costs of the limit: one byte on POSIX; on Windows the UTF-8
// bytes of its character where they outnumber its UTF-16 units (a pair of
// surrogates is four bytes, two each).
inline std::size_t limitCost(char /*unit*/) { return 1; }
inline std::size_t limitCost(wchar_t unit) {
  if (unit < 0x80) return 1;
  if (unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF)) return 2;
  return 3;
}

// The output's name as it begins its temporaries' names: cut short (at a
// character boundary) where the whole would pass the limit, so that every
// output name that fits can also be written through a temporary.
template <typename Char>
std::basic_string<Char> temporaryNameStem(std::basic_string_view<Char> outputName) {
  constexpr std::size_t kAdded = 1 + kRandomDigits + kTempSuffix.size();
  std::size_t keep = 0;
  std::size_t cost = 0;
  while (keep < outputName.size() && cost + limitCost(outputName[keep]) + kAdded <= kMaxNameUnits) {
    cost += limitCost(outputName[keep]);
    ++keep;
  }
  while (keep > 0 && keep < outputName.size() && continuesCharacter(outputName[keep])) --keep;
  return std::basic_string<Char>(outputName.substr(0, keep)) + Char('.');
}

template <typename Char>
std::basic_string<Char> temporaryName(std::basic_string_view<Char> outputName,
                                      std::uint64_t random) {
  std::basic_string<Char> name = temporaryNameStem(outputName);
  for (std::size_t i = 0; i < kRandomDigits; ++i, random >>= 4) {
    name += static_cast<Char>("0123456789abcdef"[random & 0xF]);
  }
  for (char c : kTempSuffix) name += static_cast<Char>(c);
  return name;
}

// Whether name is one that temporaryName gives for outputName.
template <typename Char>
bool isTemporaryNameFor(std::basic_string_view<Char> name,
                        std::basic_string_view<Char> outputName) {
  const std::basic_string<Char> stem = temporaryNameStem(outputName);
  if (name.size() != stem.size() + kRandomDigits + kTempSuffix.size()) return false;
  if (name.substr(0, stem.size()) != stem) return false;
  for (std::size_t i = 0; i < kTempSuffix.size(); ++i) {
    if (name[stem.size() + kRandomDigits + i] != static_cast<Char>(kTempSuffix[i])) return false;
  }
  for (std::size_t i = stem.size(); i < stem.size() + kRandomDigits; ++i) {
    const bool hex = (name[i] >= Char('0') && name[i] <= Char('9')) ||
                     (name[i] >= Char('a') && name[i] <= Char('f'));
    if (!hex) return false;
  }
  return true;
}

// The stem of the output whose temporary name is, as temporaryNameStem gives
// it; empty where name is no temporary name at all.
template <typename Char>
std::basic_string<Char> stemOfTemporaryName(std::basic_string_view<Char> name) {
  constexpr std::size_t kTail = kRandomDigits + kTempSuffix.size();
  if (name.size() <= kTail + 1 || name.back() != static_cast<Char>(kTempSuffix.back())) return {};
  const std::basic_string_view<Char> stem = name.substr(0, name.size() - kTail);
  if (stem.back() != Char('.') || !isTemporaryNameFor(name, stem.substr(0, stem.size() - 1))) {
    return {};
  }
  return std::basic_string<Char>(stem);
}

}  // namespace rumitaku::platform

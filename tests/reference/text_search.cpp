/*
 * Searches, counts and replaces in UTF-16 text by comparing code units exactly. A search skips
 * blocks that cannot hold the wanted unit, then goes unit by unit; findText compares the whole
 * part at each candidate, and contains and countOccurrences build on it. replaceAll uses the
 * standard string's own find instead. No state is kept between calls.
 */
#include "tests/reference/text_search.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace rumitaku {

void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  // An empty from would match at done without advancing it, so the loop would never end.
  if (from.empty()) return;
  std::size_t found = text.find(from);
  if (found == std::u16string::npos) return;
  std::u16string result;
  result.reserve(text.size());
  std::size_t done = 0;
  // The search resumes in the old text, so inserted text is never matched again, even when to
  // contains from.
  for (; found != std::u16string::npos; found = text.find(from, done)) {
    result.append(text, done, found - done);
    result.append(to);
    done = found + from.size();
  }
  result.append(text, done);
  text = std::move(result);
}

namespace {

// Sixteen characters at a time, four in each 64-bit word: a word holds the
// unit where its XOR with the unit repeated has a zero lane.
constexpr std::size_t kBlock = 16;
constexpr std::uint64_t kLanes = 0x0001000100010001ull;

// Nonzero exactly when some lane is zero. A borrow can also flag a 0x0001 lane above a zero one,
// so the result doesn't tell which lane matched.
std::uint64_t hasZeroLane(std::uint64_t word) { return (word - kLanes) & ~word & (kLanes << 15); }

std::uint64_t blockHolds(const char16_t* block, std::uint64_t repeated) {
  std::uint64_t words[kBlock / 4];
  std::memcpy(words, block, sizeof words);
  std::uint64_t hit = 0;
  for (std::uint64_t word : words) hit |= hasZeroLane(word ^ repeated);
  return hit;
}

std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from) {
  const char16_t* const data = text.data();
  const std::uint64_t repeated = kLanes * unit;
  std::size_t at = from;
  while (at + kBlock <= text.size() && !blockHolds(data + at, repeated)) at += kBlock;
  // Pinpoints the hit inside the block that stopped the skipping, and covers a tail shorter than
  // kBlock.
  for (; at < text.size(); ++at) {
    if (data[at] == unit) return at;
  }
  return std::u16string_view::npos;
}

}  // namespace

std::size_t findEither(std::u16string_view text, char16_t a, char16_t b, std::size_t from) {
  const char16_t* const data = text.data();
  const std::uint64_t repeatedA = kLanes * a;
  const std::uint64_t repeatedB = kLanes * b;
  std::size_t at = from;
  while (at + kBlock <= text.size() &&
         !(blockHolds(data + at, repeatedA) | blockHolds(data + at, repeatedB))) {
    at += kBlock;
  }
  for (; at < text.size(); ++at) {
    if (data[at] == a || data[at] == b) return at;
  }
  return std::u16string_view::npos;
}

std::size_t findText(std::u16string_view text, std::u16string_view part, std::size_t from) {
  if (part.empty()) return from <= text.size() ? from : std::u16string_view::npos;
  // Resuming at at + 1 keeps overlapping candidates: AAB in AAAB fails at 0 and matches at 1.
  for (std::size_t at = findUnit(text, part[0], from);
       at != std::u16string_view::npos && at + part.size() <= text.size();
       at = findUnit(text, part[0], at + 1)) {
    if (text.substr(at, part.size()) == part) return at;
  }
  return std::u16string_view::npos;
}

bool contains(std::u16string_view text, std::u16string_view part) {
  return findText(text, part) != std::u16string_view::npos;
}

std::size_t countOccurrences(std::u16string_view text, std::u16string_view part) {
  if (part.empty()) return 0;
  std::size_t count = 0;
  // Stepping past the whole match makes AA count twice in AAAAA.
  for (std::size_t at = findText(text, part); at != std::u16string_view::npos;
       at = findText(text, part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace rumitaku

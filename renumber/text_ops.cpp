/*
 * Searches and edits UTF-16 text unit by unit, and widens numbers and paths into it. findUnit
 * finds where a match may start, findText checks the rest there, and contains and countOccurrences
 * build on that. replaceAll uses the string's own search instead.
 */
#include "renumber/text_ops.h"

#include <type_traits>

namespace rumitaku {

// Matches are taken left to right without overlap, and inserted text is not searched again: "aaa"
// with "aa" to "b" gives "ba". Since text changes only at the end, from and to may point into it.
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  if (from.empty()) return;
  std::size_t found = text.find(from);
  if (found == std::u16string::npos) return;
  std::u16string result;
  result.reserve(text.size());
  std::size_t done = 0;
  for (; found != std::u16string::npos; found = text.find(from, done)) {
    result.append(text, done, found - done);
    result.append(to);
    done = found + from.size();
  }
  result.append(text, done);
  text = std::move(result);
}

namespace {

std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from) {
  constexpr std::size_t kBlock = 16;
  const char16_t* const data = text.data();
  std::size_t at = from;
  // No early exit inside a block, so that the compiler can compare it at once.
  for (; at + kBlock <= text.size(); at += kBlock) {
    bool found = false;
    for (std::size_t k = 0; k < kBlock; ++k) found |= data[at + k] == unit;
    // The block only tells that a match exists; the loop below finds its position.
    if (found) break;
  }
  for (; at < text.size(); ++at) {
    if (data[at] == unit) return at;
  }
  return std::u16string_view::npos;
}

}  // namespace

std::size_t findText(std::u16string_view text, std::u16string_view part, std::size_t from) {
  if (part.empty()) return from <= text.size() ? from : std::u16string_view::npos;
  // Later candidates lie further right, so the first one too near the end stops the search.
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
  // An empty part would be found at the same place forever.
  if (part.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = findText(text, part); at != std::u16string_view::npos;
       at = findText(text, part, at + part.size())) {
    ++count;
  }
  return count;
}

std::u16string decimal(long long value) {
  const std::string ascii = std::to_string(value);
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string displayPath(const std::filesystem::path& path) {
  try {
    return path.u16string();
  } catch (const std::exception&) {
    // A name that is not valid in the system's encoding: show it byte by byte.
    const auto native = path.native();
    std::u16string shown;
    for (auto c : native) {
      // Going through unsigned stops sign extension: a signed byte 0xFF becomes 0x00FF, not
      // 0xFFFF.
      shown.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)));
    }
    return shown;
  }
}

}  // namespace rumitaku

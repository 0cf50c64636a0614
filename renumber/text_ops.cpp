#include "renumber/text_ops.h"

#include <type_traits>

namespace rumitaku {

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

bool contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

std::size_t countOccurrences(std::u16string_view text, std::u16string_view part) {
  if (part.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::u16string_view::npos;
       at = text.find(part, at + part.size())) {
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
      shown.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)));
    }
    return shown;
  }
}

}  // namespace rumitaku

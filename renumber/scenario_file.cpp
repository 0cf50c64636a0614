#include "renumber/scenario_file.h"

#include <optional>
#include <vector>

#include "renumber/codec/cp932_names.h"
#include "renumber/codec/utf8.h"
#include "renumber/problem.h"

namespace rumitaku {
namespace {

constexpr std::string_view kOutputSuffix = "_rnm.snr";

// The length of name less its last count characters; nullopt when it has no
// more than count. A character is a code point of a UTF-16 name, or of a
// UTF-8 one where it is valid; a name that is not valid UTF-8 counts code page
// 932 characters, as its messages show it.
[[maybe_unused]] std::optional<std::size_t> lengthWithoutLastCharacters(std::u16string_view name,
                                                                        std::size_t count) {
  std::size_t end = name.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (end == 0) return std::nullopt;
    --end;
    const bool lowSurrogate = name[end] >= 0xDC00 && name[end] <= 0xDFFF;
    if (lowSurrogate && end > 0 && name[end - 1] >= 0xD800 && name[end - 1] <= 0xDBFF) --end;
  }
  return end;
}

// Windows names; POSIX ones are bytes.
[[maybe_unused]] std::optional<std::size_t> lengthWithoutLastCharacters(std::wstring_view name,
                                                                        std::size_t count) {
  const std::u16string units(name.begin(), name.end());
  return lengthWithoutLastCharacters(std::u16string_view(units), count);
}

// POSIX names.
[[maybe_unused]] std::optional<std::size_t> lengthWithoutLastCharacters(std::string_view name,
                                                                        std::size_t count) {
  if (decodeUtf8(name)) {
    std::size_t end = name.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (end == 0) return std::nullopt;
      --end;
      while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    }
    return end;
  }
  // A trail byte can be an ASCII letter: code page 932 is cut from the front.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < name.size(); at += nameCharacterAt(name.substr(at)).size) {
    starts.push_back(at);
  }
  if (starts.size() < count) return std::nullopt;
  return starts[starts.size() - count];
}

}  // namespace

LineEnds lineEndsOf(std::string_view bytes) {
  return bytes.find('\r') == std::string_view::npos && bytes.find('\n') != std::string_view::npos
             ? LineEnds::Lf
             : LineEnds::CrLf;
}

std::filesystem::path outputPathFor(const std::filesystem::path& path) {
  std::filesystem::path::string_type name = path.filename().native();
#if defined(_WIN32)
  // The name Windows opens: it drops trailing dots and blanks ("a.snr." is a.snr).
  name.erase(name.find_last_not_of(L". ") + 1);
#endif
  const std::optional<std::size_t> kept = lengthWithoutLastCharacters(name, 4);
  if (!kept || *kept == 0) throw ProblemError(OutputNameTooShort{path});
  std::filesystem::path output = path;
  output.replace_filename(name.substr(0, *kept) + std::filesystem::path(kOutputSuffix).native());
  return output;
}

}  // namespace rumitaku

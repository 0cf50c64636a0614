/*
 * Turns checked code page 932 bytes into character codes or UTF-16, and searches them bytewise,
 * keeping only hits that start a character.
 */
#include "renumber/bytes/char_walk.h"

#include "renumber/problem.h"

namespace rumitaku::bytes {

std::u16string codesOf(std::string_view name) {
  const Cp932Bytes& classes = cp932Bytes();
  std::u16string codes;
  // A name must not end in a lone lead byte: codeAt reads the byte after a lead unchecked.
  for (std::size_t at = 0; at < name.size(); at += charLength(name, at, classes)) {
    codes.push_back(codeAt(name, at, classes));
  }
  return codes;
}

std::size_t findAtCharStart(std::string_view text, std::string_view part, std::size_t from) {
  if (part.empty()) return from <= text.size() ? from : std::string_view::npos;
  CharStarts starts(text, from);
  // Resuming one byte on keeps overlapping hits and the rising order CharStarts needs: for 0x41 in
  // 0x83 0x41 0x41, the trail byte at 1 is refused and 2 returned.
  for (std::size_t at = text.find(part, from); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    if (starts.at(at)) return at;
  }
  return std::string_view::npos;
}

std::u16string decodedText(std::string_view text) {
  std::u16string decoded;
  // A failure here is an internal error, since the bytes were checked earlier.
  if (decodeCp932(text, decoded)) {
    throw ProblemError(InternalError{Inconsistency::CheckedBytesUnreadable});
  }
  return decoded;
}

}  // namespace rumitaku::bytes

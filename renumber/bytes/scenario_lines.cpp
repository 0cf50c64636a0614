#include "renumber/bytes/scenario_lines.h"

#include <cstring>
#include <string_view>

#include "renumber/codec/cp932.h"
#include "renumber/codec/utf8.h"
#include "renumber/failure.h"
#include "renumber/messages.h"

namespace rumitaku::bytes {
namespace {

// CR is never a trail byte, so counting raw bytes gives the line.
std::size_t lineOfByte(std::string_view bytes, std::size_t offset) {
  std::size_t line = 1;
  for (const char* at = bytes.data();
       (at = static_cast<const char*>(std::memchr(
            at, '\r', offset - static_cast<std::size_t>(at - bytes.data())))) != nullptr;
       ++at) {
    ++line;
  }
  return line;
}

std::u16string hexByte(unsigned char byte) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  return {u'0', u'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

void checkBytes(std::string_view bytes) {
  if (const void* mark = std::memchr(bytes.data(), kLineMarkByte, bytes.size())) {
    const auto offset = static_cast<std::size_t>(static_cast<const char*>(mark) - bytes.data());
    throw RenumberFailure(lineMarkByte(lineOfByte(bytes, offset)));
  }
  if (const auto bad = findInvalidCp932(bytes)) {
    std::u16string shown = hexByte(static_cast<unsigned char>(bytes[*bad]));
    if (*bad + 1 < bytes.size()) {
      shown += u" " + hexByte(static_cast<unsigned char>(bytes[*bad + 1]));
    }
    throw RenumberFailure(undecodableBytes(lineOfByte(bytes, *bad), shown, looksLikeUtf8(bytes)));
  }
}

}  // namespace

JoinedLines joinScenarioLines(std::string& bytes) {
  checkBytes(bytes);
  // CR and LF are never trail bytes: the line ends are found on raw bytes.
  char* const data = bytes.data();
  const std::size_t n = bytes.size();
  JoinedLines joined;
  std::size_t read = 0;
  std::size_t write = 0;
  while (read < n) {
    const void* found = std::memchr(data + read, '\r', n - read);
    const std::size_t cr =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : n;
    std::memmove(data + write, data + read, cr - read);
    write += cr - read;
    if (cr == n) break;
    read = cr + 1;
    if (read < n && data[read] == '\n') ++read;
    data[write++] = kLineMarkByte;
    ++joined.marks;
  }
  // No empty line after a final line end; the file itself holds no 0x01.
  if (write > 0 && data[write - 1] == kLineMarkByte) {
    --write;
    --joined.marks;
  }
  joined.size = write;
  return joined;
}

}  // namespace rumitaku::bytes

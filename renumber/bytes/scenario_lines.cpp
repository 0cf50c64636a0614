#include "renumber/bytes/scenario_lines.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "renumber/codec/apparent_encoding.h"
#include "renumber/codec/cp932.h"
#include "renumber/problem.h"

namespace rumitaku::bytes {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// The high bit of every byte equal to byte, and of some just above one.
std::uint64_t equalBytes(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (std::uint64_t{byte} * kOnes);
  return (x - kOnes) & ~x & kHighs;
}

// Whether the word may hold a byte the join must look at: one that may lead
// a pair, the byte that ends a line (CR, or LF in a file without CR) or a 0x01.
bool needsCare(std::uint64_t word, char lineEnd) {
  return ((word & kHighs) | equalBytes(word, static_cast<unsigned char>(lineEnd)) |
          equalBytes(word, kLineMarkByte)) != 0;
}

std::u16string hexByte(unsigned char byte) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  return {u'0', u'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// The failure for the bytes from read on, where the join stopped; the joined
// bytes before write hold one 0x01 for each of the first marks line ends. A
// 0x01 anywhere comes first; then the byte at read, which starts no character.
[[noreturn]] void failAt(char* data, std::size_t write, std::size_t read, std::size_t size,
                         const JoinedLines& joined) {
  const char* const rest = data + read;
  if (const void* mark = std::memchr(rest, kLineMarkByte, size - read)) {
    const char* const at = static_cast<const char*>(mark);
    const char lineEnd = joined.ends == LineEnds::Lf ? '\n' : '\r';
    // CR and LF are never trail bytes, so counting raw bytes gives the line.
    throw ProblemError(LineMarkByte{1 + joined.marks + countByte(rest, at, lineEnd)});
  }
  std::u16string shown = hexByte(static_cast<unsigned char>(data[read]));
  if (read + 1 < size) {
    shown += u' ';
    shown += hexByte(static_cast<unsigned char>(data[read + 1]));
  }
  // Whether the file looks like UTF-8 is the same on the joined bytes: a line
  // end and its 0x01 are both ASCII, and ASCII stands inside no UTF-8 sequence.
  std::memmove(data + write, rest, size - read);
  const ApparentEncoding apparent = apparentEncoding(std::string_view(data, write + size - read));
  throw ProblemError(UndecodableBytes{1 + joined.marks, std::move(shown), apparent});
}

// Copies the next eight bytes when none of them needs a look of its own.
bool copyPlainWord(char* data, std::size_t n, std::size_t& read, std::size_t& write, char lineEnd) {
  if (read + 8 > n) return false;
  std::uint64_t word = 0;
  std::memcpy(&word, data + read, 8);
  if (needsCare(word, lineEnd)) return false;
  std::memcpy(data + write, &word, 8);
  read += 8;
  write += 8;
  return true;
}

// Checks and joins the character at read: a pair, a line end (CR LF, a lone
// CR, or LF in a file without CR, which becomes one 0x01), or a single byte.
void joinCharacter(const Cp932Bytes& classes, char* data, std::size_t n, std::size_t& read,
                   std::size_t& write, JoinedLines& joined, char lineEnd) {
  const auto* const in = reinterpret_cast<const unsigned char*>(data);
  const unsigned char byte = in[read];
  if (classes.isLead(byte)) {
    if (read + 1 == n || !classes.isPair(byte, in[read + 1])) {
      failAt(data, write, read, n, joined);
    }
    data[write++] = data[read++];
    data[write++] = data[read++];
  } else if (byte == static_cast<unsigned char>(lineEnd)) {
    ++read;
    if (lineEnd == '\r' && read < n && in[read] == '\n') ++read;
    data[write++] = kLineMarkByte;
    ++joined.marks;
  } else if (byte == static_cast<unsigned char>(kLineMarkByte)) {
    throw ProblemError(LineMarkByte{1 + joined.marks});
  } else {
    data[write++] = data[read++];
  }
}

}  // namespace

JoinedLines joinScenarioLines(std::string& bytes) {
  // CR and LF are never trail bytes: the line ends are found on raw bytes,
  // checked and joined in one pass; the joined bytes never overtake the read.
  const Cp932Bytes& classes = cp932Bytes();
  char* const data = bytes.data();
  const std::size_t n = bytes.size();
  JoinedLines joined;
  joined.ends = lineEndsOf(bytes);
  const char lineEnd = joined.ends == LineEnds::Lf ? '\n' : '\r';
  std::size_t read = 0;
  std::size_t write = 0;
  while (read < n) {
    if (copyPlainWord(data, n, read, write, lineEnd)) continue;
    // One character at a time to the end of the word, or a little beyond.
    const std::size_t end = read + 8 < n ? read + 8 : n;
    while (read < end) joinCharacter(classes, data, n, read, write, joined, lineEnd);
  }
  // No empty line after a final line end; the file itself holds no 0x01.
  if (write > 0 && data[write - 1] == kLineMarkByte) {
    --write;
    --joined.marks;
  }
  joined.size = write;
  return joined;
}

char* expandLineMarks(const char* from, const char* to, std::string_view lineEnd, char* out) {
  for (const char* mark;
       (mark = static_cast<const char*>(
            std::memchr(from, kLineMarkByte, static_cast<std::size_t>(to - from)))) != nullptr;
       from = mark + 1) {
    const auto length = static_cast<std::size_t>(mark - from);
    if (out != from) std::memmove(out, from, length);
    out += length;
    std::memcpy(out, lineEnd.data(), lineEnd.size());
    out += lineEnd.size();
  }
  const auto length = static_cast<std::size_t>(to - from);
  if (out != from) std::memmove(out, from, length);
  return out + length;
}

std::size_t countByte(const char* from, const char* to, char byte) {
  std::size_t count = 0;
  while ((from = static_cast<const char*>(
              std::memchr(from, byte, static_cast<std::size_t>(to - from)))) != nullptr) {
    ++count;
    ++from;
  }
  return count;
}

}  // namespace rumitaku::bytes

#include "tests/reference/scenario_codec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "renumber/codec/apparent_encoding.h"
#include "renumber/codec/cp932.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"
#include "tests/reference/failure.h"

namespace rumitaku {
namespace {

// The byte that ends a line, alone or (CR) before an LF.
char lineEndByte(LineEnds ends) { return ends == LineEnds::Lf ? '\n' : '\r'; }

// What ends each line of the new file.
std::string_view newLineEnd(LineEnds ends) { return ends == LineEnds::Lf ? "\n" : "\r\n"; }

// 1-based number of the line that holds the byte at offset. CR, LF and 0x01
// are never trail bytes in code page 932, so counting raw bytes is safe.
std::size_t lineOfByte(std::string_view bytes, std::size_t offset, LineEnds ends) {
  return static_cast<std::size_t>(std::count(bytes.begin(),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                             lineEndByte(ends))) +
         1;
}

std::size_t lineOfCharacter(std::u16string_view text, std::size_t index) {
  return static_cast<std::size_t>(std::count(
             text.begin(), text.begin() + static_cast<std::ptrdiff_t>(index), kLineMark)) +
         1;
}

std::u16string hexByte(unsigned char byte) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  return {u'0', u'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

[[noreturn]] void failUndecodable(std::string_view bytes, std::size_t offset, LineEnds ends) {
  std::u16string shown = hexByte(static_cast<unsigned char>(bytes[offset]));
  if (offset + 1 < bytes.size()) {
    shown += u' ';
    shown += hexByte(static_cast<unsigned char>(bytes[offset + 1]));
  }
  throw RenumberRefusal(
      undecodableBytes(lineOfByte(bytes, offset, ends), shown, apparentEncoding(bytes)));
}

[[noreturn]] void failLineMarkByte(std::string_view bytes, std::size_t offset, LineEnds ends) {
  throw RenumberRefusal(lineMarkByte(lineOfByte(bytes, offset, ends)));
}

constexpr std::size_t kCodecBlock = std::size_t{1} << 16;

// Turns the line ends into line marks in place, from the index from on,
// where the joined text so far ends. crBefore: the character before from was
// a CR, so that an LF right at from is its partner. Returns whether the text
// ends in a CR whose LF may still follow.
bool joinLines(std::u16string& text, std::size_t from, bool crBefore, LineEnds ends) {
  // A file read at LF holds no CR: each LF is a line end of its own.
  const char16_t lineEnd = static_cast<char16_t>(lineEndByte(ends));
  std::size_t out = from;
  std::size_t in = from;
  if (crBefore && in < text.size() && text[in] == u'\n') ++in;
  bool endsInCr = false;
  for (; in < text.size(); ++in) {
    if (text[in] != lineEnd) {
      text[out++] = text[in];
      continue;
    }
    if (lineEnd == u'\n') {
      // Never a partner to wait for.
    } else if (in + 1 == text.size()) {
      endsInCr = true;
    } else if (text[in + 1] == u'\n') {
      ++in;
    }
    text[out++] = kLineMark;
  }
  text.resize(out);
  return endsInCr;
}

}  // namespace

LineEnds lineEndsIn(std::string_view bytes) {
  bool anyCr = false;
  bool anyLf = false;
  for (const char byte : bytes) {
    anyCr = anyCr || byte == '\r';
    anyLf = anyLf || byte == '\n';
  }
  return anyLf && !anyCr ? LineEnds::Lf : LineEnds::CrLf;
}

ScenarioText decodeScenario(std::string_view bytes, LineEnds ends) {
  if (const void* mark = std::memchr(bytes.data(), 0x01, bytes.size())) {
    failLineMarkByte(bytes, static_cast<std::size_t>(static_cast<const char*>(mark) - bytes.data()),
                     ends);
  }
  ScenarioText text;
  text.reserve(bytes.size());
  // A block at a time: the codec zero-fills room for the worst case first, and
  // on the whole file that would touch twice the memory the text needs.
  // Each block's lines are joined while it is still in the cache.
  bool crBefore = false;
  for (std::size_t done = 0; done < bytes.size();) {
    std::size_t end = std::min(bytes.size(), done + kCodecBlock);
    // End the block after a CR or LF: neither is ever part of a two-byte character.
    while (end < bytes.size() && bytes[end - 1] != '\r' && bytes[end - 1] != '\n') ++end;
    const std::size_t joined = text.size();
    if (auto bad = decodeCp932(bytes.substr(done, end - done), text)) {
      failUndecodable(bytes, done + *bad, ends);
    }
    crBefore = joinLines(text, joined, crBefore, ends);
    done = end;
  }
  // No empty line after a final terminator.
  if (!text.empty() && text.back() == kLineMark) text.pop_back();
  return text;
}

std::string_view encodeScenarioInPlace(ScenarioText& text, LineEnds ends) {
  if (text.empty()) return {};
  const std::string_view lineEnd = newLineEnd(ends);
  const std::size_t count = text.size();
  // Two bytes for each character are enough, a line mark's CR LF included;
  // one more character holds the last CR LF.
  text.push_back(0);
  char* const out = reinterpret_cast<char*>(text.data());
  std::size_t written = 0;
  std::size_t marksBefore = 0;
  std::string block;
  block.reserve(2 * kCodecBlock);
  for (std::size_t done = 0; done < count; done += kCodecBlock) {
    // Characters from done on are still unread: the bytes of those before stay
    // within their two bytes each, so written <= 2 * done here.
    const std::u16string_view chunk =
        std::u16string_view(text).substr(done, std::min(kCodecBlock, count - done));
    block.clear();
    if (auto bad = encodeCp932(chunk, block)) {
      const std::size_t line = marksBefore + lineOfCharacter(chunk, *bad);
      const std::string number = std::to_string(line);
      throw RenumberFailure(u"新しいファイルの" + std::u16string(number.begin(), number.end()) +
                            u"行目に、シフトJIS（コードページ932）で書けない文字があります。");
    }
    // Counted before the bytes go over the chunk's own memory.
    marksBefore += static_cast<std::size_t>(std::count(chunk.begin(), chunk.end(), kLineMark));
    // The line mark encodes as the byte 0x01, which is never a trail byte:
    // each piece between two of them is followed by the line end.
    for (const char byte : block) {
      if (byte != '\x01') {
        out[written++] = byte;
        continue;
      }
      std::memcpy(out + written, lineEnd.data(), lineEnd.size());
      written += lineEnd.size();
    }
  }
  std::memcpy(out + written, lineEnd.data(), lineEnd.size());
  written += lineEnd.size();
  return {out, written};
}

std::string encodeScenario(std::u16string_view text, LineEnds ends) {
  ScenarioText copy(text);
  return std::string(encodeScenarioInPlace(copy, ends));
}

ScenarioText readScenarioText(const std::filesystem::path& path) {
  return decodeScenario(platform::readWholeFile(path).bytes.view());
}

void writeScenarioText(const std::filesystem::path& path, std::u16string_view text,
                       const std::filesystem::path& permissionsFrom) {
  ScenarioText copy(text);
  writeScenarioTextInPlace(path, std::move(copy), permissionsFrom);
}

void writeScenarioTextInPlace(const std::filesystem::path& path, ScenarioText&& text,
                              const std::filesystem::path& permissionsFrom) {
  platform::replaceFileAtomically(path, encodeScenarioInPlace(text), permissionsFrom);
}

}  // namespace rumitaku

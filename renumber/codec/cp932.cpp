#include "renumber/codec/cp932.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "renumber/codec/cp932_table.h"

namespace rumitaku {
namespace {

// No byte decodes to U+FFFF, so it marks the lead bytes in the single table.
constexpr char16_t kLeadByte = u'\uFFFF';
// 0xFFFF is no code: 0xFF is never a lead byte.
constexpr std::uint16_t kNoCode = 0xFFFF;

struct Tables {
  std::array<char16_t, 256> single;
  // By (lead - 0x80) << 8 | trail; 0 is unassigned, which covers every byte
  // that is no trail byte, since no two-byte code decodes to U+0000.
  std::array<char16_t, std::size_t{128} * 256> pair;
  // By UTF-16 unit: the single byte, or lead << 8 | trail.
  std::array<std::uint16_t, 65536> code;
};

std::unique_ptr<const Tables> buildTables() {
  auto tables = std::make_unique<Tables>();
  tables->single.fill(kLeadByte);
  tables->pair.fill(0);
  tables->code.fill(kNoCode);
  const auto units = cp932::segmentUnits();
  for (const cp932::Segment& segment : cp932::segments()) {
    for (std::size_t i = 0; i < segment.count; ++i) {
      const auto code = static_cast<std::uint16_t>(segment.firstCode + i);
      const char16_t unit = units[segment.offset + i];
      if (code < 0x100) {
        tables->single[code] = unit;
      } else {
        tables->pair[code - 0x8000u] = unit;
      }
      tables->code[unit] = code;
    }
  }
  return tables;
}

const Tables& tables() {
  static const std::unique_ptr<const Tables> instance = buildTables();
  return *instance;
}

std::unique_ptr<const Cp932Bytes> buildByteClasses() {
  const Tables& t = tables();
  auto classes = std::make_unique<Cp932Bytes>();
  classes->pair.fill(0);
  for (std::size_t byte = 0; byte < 256; ++byte) classes->lead[byte] = t.single[byte] == kLeadByte;
  for (std::size_t index = 0; index < t.pair.size(); ++index) {
    if (t.pair[index] != 0) classes->pair[index / 64] |= std::uint64_t{1} << (index % 64);
  }
  return classes;
}

}  // namespace

const Cp932Bytes& cp932Bytes() {
  static const std::unique_ptr<const Cp932Bytes> instance = buildByteClasses();
  return *instance;
}

std::optional<std::size_t> decodeCp932(std::string_view bytes, std::u16string& out) {
  const Tables& t = tables();
  const std::size_t start = out.size();
  // One unit per byte at most; the tail is cut off again below.
  out.resize(start + bytes.size());
  char16_t* const first = out.data() + start;
  char16_t* dst = first;
  std::optional<std::size_t> error;
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const char16_t single = t.single[lead];
    if (single != kLeadByte) {
      *dst++ = single;
      ++i;
      continue;
    }
    if (i + 1 == n) {
      error = i;
      break;
    }
    const auto trail = static_cast<unsigned char>(bytes[i + 1]);
    const char16_t unit = t.pair[(static_cast<std::size_t>(lead - 0x80) << 8) | trail];
    if (unit == 0) {
      error = i;
      break;
    }
    *dst++ = unit;
    i += 2;
  }
  out.resize(start + static_cast<std::size_t>(dst - first));
  return error;
}

std::optional<std::size_t> encodeCp932(std::u16string_view text, std::string& out) {
  const Tables& t = tables();
  const std::size_t start = out.size();
  // Two bytes per character at most; the tail is cut off again below.
  out.resize(start + 2 * text.size());
  char* const first = out.data() + start;
  char* dst = first;
  std::optional<std::size_t> error;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint16_t code = t.code[text[i]];
    if (code == kNoCode) {
      error = i;
      break;
    }
    if (code >= 0x100) {
      *dst++ = static_cast<char>(code >> 8);
    }
    *dst++ = static_cast<char>(code & 0xFF);
  }
  out.resize(start + static_cast<std::size_t>(dst - first));
  return error;
}

std::u16string toDisplayText(std::u16string_view text) {
  const auto standard = cp932::privateStandard();
  std::u16string result(text);
  for (char16_t& unit : result) {
    if (unit < cp932::kPrivateFirst) {
      continue;
    }
    const std::size_t index = unit - cp932::kPrivateFirst;
    if (index < standard.size()) {
      unit = standard[index];
    }
  }
  return result;
}

}  // namespace rumitaku

// How the fuzz targets read their bytes: as code page 932, the scenario's own
// encoding, so that one dictionary serves every target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "renumber/codec/cp932.h"

namespace rumitaku::fuzz {

inline std::string_view asBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The characters of bytes up to the first that is not code page 932.
inline std::u16string decodedPrefix(std::string_view bytes) {
  std::u16string text;
  decodeCp932(bytes, text);
  return text;
}

// Stops the fuzzer with a message when a property does not hold.
[[noreturn]] void propertyFailed(const char* what);

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::rumitaku::fuzz::propertyFailed(#condition " at line " FUZZ_LINE))
#define FUZZ_LINE_TEXT(line) #line
#define FUZZ_LINE_NUMBER(line) FUZZ_LINE_TEXT(line)
#define FUZZ_LINE FUZZ_LINE_NUMBER(__LINE__)

}  // namespace rumitaku::fuzz

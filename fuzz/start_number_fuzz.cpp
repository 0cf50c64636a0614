// parseStartNumber against a second, small reading of the same rules.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "renumber/start_number.h"
#include "tests/reference/failure.h"

namespace rumitaku::fuzz {
namespace {

// The text without blanks, tabs and line feeds, full-width digits as ASCII and
// every other character outside ASCII as '?', which continues no number.
std::string simplified(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    if (c >= u'０' && c <= u'９') {
      out.push_back(static_cast<char>('0' + (c - u'０')));
    } else {
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number in a form strtod reads, or "" when there is none.
std::string leadingNumber(const std::string& s) {
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  bool point = false;
  bool digit = false;
  while (i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !point))) {
    point = point || s[i] == '.';
    digit = digit || isDigit(s[i]);
    number += s[i++];
  }
  if (!digit) return "";
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    const std::size_t firstDigit = j;
    while (j < s.size() && isDigit(s[j])) exponent += s[j++];
    if (j > firstDigit) number += exponent;
  }
  return number;
}

// The expected value, or nullopt where a failure is expected.
std::optional<std::int32_t> expected(std::u16string_view text) {
  const std::string number = leadingNumber(simplified(text));
  if (number.empty()) return 0;
  const double value = std::strtod(number.c_str(), nullptr);
  const double rounded = std::nearbyint(value);
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
      rounded > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  const std::u16string text = fuzz::decodedPrefix(fuzz::asBytes(data, size));
  const std::optional<std::int32_t> want = fuzz::expected(text);
  std::optional<std::int32_t> got;
  try {
    got = parseStartNumber(text);
  } catch (const ProblemError&) {
  }
  FUZZ_CHECK(got == want);
  return 0;
}

#include "renumber/start_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "renumber/failure.h"
#include "renumber/messages.h"

namespace rumitaku {
namespace {

bool isSkipped(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

std::optional<char> asciiDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return static_cast<char>(c);
  if (c >= u'０' && c <= u'９') return static_cast<char>('0' + (c - u'０'));
  return std::nullopt;
}

// The characters that matter, blanks removed, so the reader below sees one run.
std::u16string withoutSkipped(std::u16string_view text) {
  std::u16string kept;
  for (char16_t c : text) {
    if (!isSkipped(c)) kept.push_back(c);
  }
  return kept;
}

// The leading number as ASCII in the form from_chars reads ("-12.5e3"); empty
// when there is no leading number. A value beyond double is too large or too
// small, and only the place of its first significant digit tells which:
// 1000e-1 has a negative exponent and is still 100.
struct LeadingNumber {
  std::string ascii;
  bool nonZero = false;
  long long magnitude = 0;  // the power of ten of the first significant digit, plus one
};

// Adds a decimal digit to a value that stops growing far beyond any double.
long long saturated(long long value, int digit) {
  constexpr long long kCap = 1'000'000'000'000;
  return value >= kCap ? kCap : value * 10 + digit;
}

LeadingNumber readLeadingNumber(std::u16string_view text) {
  LeadingNumber number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    if (text[at] == u'-') number.ascii.push_back('-');
    ++at;
  }
  bool point = false;
  bool digits = false;
  long long integerDigits = 0;  // counted from the first significant one
  long long fractionZeros = 0;  // zeros after the point before the first significant digit
  for (; at < text.size(); ++at) {
    if (auto digit = asciiDigit(text[at])) {
      number.ascii.push_back(*digit);
      digits = true;
      number.nonZero = number.nonZero || *digit != '0';
      if (!point && number.nonZero) ++integerDigits;
      if (point && !number.nonZero) ++fractionZeros;
    } else if (text[at] == u'.' && !point) {
      number.ascii.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return {};
  // An exponent counts only with at least one digit after E and its sign.
  if (at < text.size() && (text[at] == u'E' || text[at] == u'e')) {
    std::size_t e = at + 1;
    bool negative = false;
    if (e < text.size() && (text[e] == u'+' || text[e] == u'-')) negative = text[e++] == u'-';
    std::string exponent;
    long long exponentValue = 0;
    for (; e < text.size(); ++e) {
      auto digit = asciiDigit(text[e]);
      if (!digit) break;
      exponent.push_back(*digit);
      exponentValue = saturated(exponentValue, *digit - '0');
    }
    if (!exponent.empty()) {
      number.ascii += negative ? "e-" : "e";
      number.ascii += exponent;
      number.magnitude = negative ? -exponentValue : exponentValue;
    }
  }
  number.magnitude += integerDigits > 0 ? integerDigits : -fractionZeros;
  return number;
}

[[noreturn]] void failOutOfRange(std::u16string_view text) {
  throw RenumberFailure(startNumberTooLarge(text));
}

}  // namespace

std::int32_t parseStartNumber(std::u16string_view text) {
  const LeadingNumber number = readLeadingNumber(withoutSkipped(text));
  if (number.ascii.empty()) return 0;
  double value = 0;
  const char* first = number.ascii.data();
  const char* last = first + number.ascii.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) {
    // Too small to represent is 0; too large is out of every range.
    if (number.nonZero && number.magnitude > 0) failOutOfRange(text);
    value = 0;
  } else if (error != std::errc() || end != last) {
    failOutOfRange(text);
  }
  const double rounded = std::nearbyint(value);  // the default mode rounds half to even
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    failOutOfRange(text);
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace rumitaku

#include "renumber/start_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "renumber/problem.h"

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

// The text and how far the number has been read, so each part reads on from
// where the one before it stopped.
struct Reader {
  std::u16string_view text;
  std::size_t at = 0;

  bool atEnd() const { return at >= text.size(); }
  bool atOneOf(std::u16string_view chars) const {
    return !atEnd() && chars.find(text[at]) != std::u16string_view::npos;
  }
};

void readSign(Reader& in, LeadingNumber& number) {
  if (!in.atOneOf(u"+-")) return;
  if (in.text[in.at] == u'-') number.ascii.push_back('-');
  ++in.at;
}

// Where the first significant digit of the digits before any exponent stands.
struct Mantissa {
  bool digits = false;
  long long integerDigits = 0;  // counted from the first significant one
  long long fractionZeros = 0;  // zeros after the point before the first significant digit
};

// Digits with at most one point among them.
Mantissa readMantissa(Reader& in, LeadingNumber& number) {
  Mantissa mantissa;
  bool point = false;
  for (; !in.atEnd(); ++in.at) {
    if (auto digit = asciiDigit(in.text[in.at])) {
      number.ascii.push_back(*digit);
      mantissa.digits = true;
      number.nonZero = number.nonZero || *digit != '0';
      if (!point && number.nonZero) ++mantissa.integerDigits;
      if (point && !number.nonZero) ++mantissa.fractionZeros;
    } else if (in.text[in.at] == u'.' && !point) {
      number.ascii.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  return mantissa;
}

// An exponent counts only with at least one digit after E and its sign; its
// value, or 0 when there is none.
long long readExponent(Reader& in, LeadingNumber& number) {
  if (!in.atOneOf(u"Ee")) return 0;
  Reader e{in.text, in.at + 1};
  bool negative = false;
  if (e.atOneOf(u"+-")) negative = e.text[e.at++] == u'-';
  std::string exponent;
  long long value = 0;
  for (; !e.atEnd(); ++e.at) {
    auto digit = asciiDigit(e.text[e.at]);
    if (!digit) break;
    exponent.push_back(*digit);
    value = saturated(value, *digit - '0');
  }
  if (exponent.empty()) return 0;
  in.at = e.at;
  number.ascii += negative ? "e-" : "e";
  number.ascii += exponent;
  return negative ? -value : value;
}

LeadingNumber readLeadingNumber(std::u16string_view text) {
  LeadingNumber number;
  Reader in{text};
  readSign(in, number);
  const Mantissa mantissa = readMantissa(in, number);
  if (!mantissa.digits) return {};
  const long long exponent = readExponent(in, number);
  number.magnitude =
      exponent + (mantissa.integerDigits > 0 ? mantissa.integerDigits : -mantissa.fractionZeros);
  return number;
}

[[noreturn]] void failOutOfRange(std::u16string_view text) {
  throw ProblemError(StartNumberTooLarge{std::u16string(text)});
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

// Code page 932 both ways: whatever decodes encodes back to the very bytes,
// and a scenario that cannot be read names a line it has.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "renumber/codec/cp932.h"
#include "renumber/scenario_file.h"
#include "tests/reference/failure.h"
#include "tests/reference/scenario_codec.h"

namespace rumitaku::fuzz {
namespace {

// The lines of bytes by the reading rules: CR LF or a lone CR ends a line, and
// a final terminator starts no further line.
std::vector<std::string_view> linesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// What writing the read text gives: every line followed by CR LF, except that
// a file of one empty line is the empty text and gives nothing.
std::string rewritten(std::string_view bytes) {
  const auto lines = linesOf(bytes);
  if (lines.size() == 1 && lines[0].empty()) return {};
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// The line number in "シナリオファイルのN行目…", or 0.
std::size_t namedLine(const std::u16string& description) {
  constexpr std::u16string_view kHead = u"シナリオファイルの";
  if (!description.starts_with(kHead)) return 0;
  std::size_t line = 0;
  for (std::size_t i = kHead.size(); i < description.size(); ++i) {
    const char16_t c = description[i];
    if (c < u'0' || c > u'9') return description.substr(i).starts_with(u"行目") ? line : 0;
    line = line * 10 + static_cast<std::size_t>(c - u'0');
  }
  return 0;
}

void checkRawRoundTrip(std::string_view bytes) {
  std::u16string text;
  const auto bad = decodeCp932(bytes, text);
  const std::string_view good = bytes.substr(0, bad.value_or(bytes.size()));
  std::string back;
  FUZZ_CHECK(!encodeCp932(text, back));
  FUZZ_CHECK(back == good);
}

void checkScenarioRoundTrip(std::string_view bytes) {
  try {
    const ScenarioText text = decodeScenario(bytes);
    FUZZ_CHECK(encodeScenario(text) == rewritten(bytes));
  } catch (const RenumberFailure& failure) {
    // The byte to blame: a 0x01 wherever it stands, else the first that does not decode.
    std::u16string ignored;
    const std::size_t mark = bytes.find('\x01');
    const std::size_t blamed =
        mark != std::string_view::npos ? mark : decodeCp932(bytes, ignored).value_or(bytes.size());
    FUZZ_CHECK(blamed < bytes.size());
    const std::size_t line = namedLine(failure.description());
    FUZZ_CHECK(line == linesOf(bytes.substr(0, blamed + 1)).size());
    FUZZ_CHECK(line <= linesOf(bytes).size());
  }
}

// Scenarios are decoded and encoded in blocks of 64 Ki. Behind a first line
// long enough that a block ends inside the input, it reads and writes the same,
// and a failure names the same line.
void checkAcrossBlocks(std::string_view bytes) {
  const std::size_t padding = 65536 - bytes.size() / 2;
  std::string stretched(padding, 'a');
  stretched += bytes;
  std::optional<ScenarioText> text;
  std::optional<std::size_t> line;
  try {
    text = decodeScenario(bytes);
  } catch (const RenumberFailure& failure) {
    line = namedLine(failure.description());
  }
  try {
    const ScenarioText longer = decodeScenario(stretched);
    FUZZ_CHECK(text && longer.size() == padding + text->size());
    FUZZ_CHECK(std::u16string_view(longer).substr(padding) == *text);
    const std::string written = encodeScenario(longer);
    FUZZ_CHECK(std::string_view(written).substr(padding) == encodeScenario(*text) ||
               (text->empty() && written == stretched.substr(0, padding) + "\r\n"));
  } catch (const RenumberFailure& failure) {
    FUZZ_CHECK(line && namedLine(failure.description()) == *line);
  }
}

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = rumitaku::fuzz::asBytes(data, size);
  rumitaku::fuzz::checkRawRoundTrip(bytes);
  rumitaku::fuzz::checkScenarioRoundTrip(bytes);
  // Costly under the sanitizers (64 KiB each time), so for one input in 64.
  if (size % 64 == 0) rumitaku::fuzz::checkAcrossBlocks(bytes);
  return 0;
}

// The survey of the bytes: every kernel of this processor against the plain
// loop, and the loop against the code page's own check.
#include "renumber/bytes/byte_survey.h"
#include "tests/reference/cp932_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "renumber/codec/cp932.h"
#include "tests/support/row_name.h"

namespace rumitaku::bytes {
namespace {

constexpr std::size_t kNone = ByteSurvey::kNone;

// Where the survey must stop: the first 0x01, or the first byte at which
// decoding stops, whichever comes first.
std::size_t expectedStop(std::string_view bytes) {
  const void* one = std::memchr(bytes.data(), 0x01, bytes.size());
  const std::size_t oneAt =
      one ? static_cast<std::size_t>(static_cast<const char*>(one) - bytes.data()) : kNone;
  return std::min(oneAt, findInvalidCp932(bytes).value_or(kNone));
}

std::string describe(const ByteSurvey& survey) {
  return "stop " + (survey.stop == kNone ? std::string("none") : std::to_string(survey.stop)) +
         (survey.crLfOnly ? ", CR LF only" : "");
}

// Each kernel whole and, with inParts, the fastest in parts side by side.
void expectEveryKernel(std::string_view bytes, const ByteSurvey& expected, const std::string& what,
                       bool inParts = true) {
  for (SurveyKernel kernel : availableSurveyKernels()) {
    EXPECT_EQ(describe(surveyBytes(bytes, kernel)), describe(expected))
        << what << ", kernel " << static_cast<int>(kernel);
  }
  if (!inParts) return;
  for (std::size_t parts : {std::size_t{2}, std::size_t{5}}) {
    EXPECT_EQ(describe(surveyBytes(bytes, availableSurveyKernels().back(), parts)),
              describe(expected))
        << what << ", " << parts << " parts";
  }
}

std::string ascii(std::size_t count) { return std::string(count, 'a'); }

std::string repeated(std::string_view bytes, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += bytes;
  return result;
}

struct SurveyRow {
  const char* name;
  std::string bytes;
  ByteSurvey expected;
};

// Each row is surveyed behind every number of ASCII bytes from 0 to
// kMostShift, so that its point falls at every place of two chunks of 64 and
// across both of their edges.
constexpr std::size_t kMostShift = 130;

const SurveyRow kSurveyRows[] = {
    {"Empty", "", {kNone, true}},
    {"AsciiWithoutLineEnds", ascii(200), {kNone, true}},
    {"CrLfLines", "\r\n" + ascii(70) + "\r\n", {kNone, true}},
    {"CrLf", "\r\n" + ascii(3), {kNone, true}},
    {"CrLfLast", "\r\n", {kNone, true}},
    {"LoneCr", "\r" + ascii(3), {kNone, false}},
    {"LoneCrLast", "\r", {kNone, false}},
    {"LoneLf", "\n" + ascii(70), {kNone, false}},
    {"LfCr", "\n\r" + ascii(10), {kNone, false}},
    {"Pair", "\x95\x5c" + ascii(3), {kNone, true}},
    {"PairLast", "\x95\x5c", {kNone, true}},
    {"PairsOverAWholeChunk", repeated("\x82\xa0", 40) + "\r\n", {kNone, true}},
    {"SecondByteThatMayLead", "\x81\x81\x81\x81" + ascii(3), {kNone, true}},
    {"RunOfLeadsEven", repeated("\x82", 6) + ascii(3), {kNone, true}},
    {"RunOfLeadsOddEndsInAPair", repeated("\x82", 7) + "\xa0" + ascii(3), {kNone, true}},
    {"HighLeadPair", "\xe0\x40\xfc\x40" + ascii(3), {kNone, true}},
    {"UnassignedCodeAfterAHighLead", "\xea\xa5" + ascii(3), {0, false}},
    {"LeadLast", "\x82", {0, false}},
    {"LeadLastAfterPairs", repeated("\x82\xa0", 3) + "\x82", {6, false}},
    {"UnassignedCode", "\x85\x40" + ascii(3), {0, false}},
    {"LeadBeforeCr", "\x82\r\n", {0, false}},
    {"ByteOne", "\x01", {0, false}},
    {"ByteOneAfterAnUnassignedCode", "\x85\x40" + ascii(80) + "\x01", {0, false}},
    {"ByteOneBeforeAnUnassignedCode", "\x01" + ascii(3) + "\x85\x40", {0, false}},
    {"ByteOneAsASecondByte", "\x82\x01", {0, false}},
    {"SingleBytesAboveAscii", "\x80\xa0\xb6\xdf\xfd\xfe\xff" + ascii(70), {kNone, true}},
};

class SurveyRowTest : public ::testing::TestWithParam<SurveyRow> {};

TEST_P(SurveyRowTest, EveryKernelGivesTheKnownSurveyAtEveryShift) {
  const SurveyRow& row = GetParam();
  for (std::size_t shift = 0; shift <= kMostShift; ++shift) {
    const std::string bytes = ascii(shift) + row.bytes;
    ByteSurvey expected = row.expected;
    if (expected.stop != kNone) expected.stop += shift;
    ASSERT_EQ(expected.stop, expectedStop(bytes)) << "shift " << shift;
    // In parts, with a thread for each, at every tenth shift to stay quick.
    expectEveryKernel(bytes, expected, "shift " + std::to_string(shift), shift % 10 == 0);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SurveyRowTest, ::testing::ValuesIn(kSurveyRows),
                         rumitaku::test::RowName());

// Bytes drawn mostly from those that lead pairs, end lines or are second
// bytes, at every alignment: the kernels, whole and in parts, against the
// loop, the loop's stop against the code page's check.
TEST(SurveyDifferential, KernelsAgreeWithTheLoopOnRandomBytes) {
  static constexpr unsigned char kAlphabet[] = {
      'a',  ' ',  '\r', '\n', 0x81, 0x82, 0x83, 0x85, 0x87, 0x9f, 0xe0, 0xea, 0xfc,
      0x40, 0x5c, 0x7e, 0x7f, 0x80, 0xa0, 0xfd, 0x41, 0x9e, 0xa1, 0x90, 0x01};
  std::mt19937 random(932);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  std::uniform_int_distribution<std::size_t> letter(0, std::size(kAlphabet) - 1);
  std::uniform_int_distribution<int> rareOne(0, 40);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(length(random), 'a');
    for (char& byte : bytes) {
      byte = static_cast<char>(kAlphabet[letter(random)]);
      // 0x01 stops the survey: rare, so that most rounds run to their end.
      if (byte == '\x01' && rareOne(random) != 0) byte = 'a';
    }
    if (round % 2 == 0) {
      // Whole lines of CR LF, so that crLfOnly is true often enough.
      for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n') {
          bytes[at] = 'a';
        } else if (bytes[at] == '\r' && at + 1 == bytes.size()) {
          bytes[at] = 'a';
        } else if (bytes[at] == '\r') {
          bytes[++at] = '\n';
        }
      }
    }
    const ByteSurvey loop = surveyBytes(bytes, SurveyKernel::Scalar);
    ASSERT_EQ(loop.stop, expectedStop(bytes)) << round;
    // A thread for each part: in parts every tenth round, to stay quick.
    expectEveryKernel(bytes, loop, "round " + std::to_string(round), round % 10 == 0);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace rumitaku::bytes

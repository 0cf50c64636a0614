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

struct SurveyRow {
  const char* name;
  std::string bytes;
  ByteSurvey expected;
};

// Many rows put their point at byte 63 or 64, where the kernels change chunks.
const SurveyRow kSurveyRows[] = {
    {"Empty", "", {kNone, true}},
    {"AsciiWithoutLineEnds", ascii(200), {kNone, true}},
    {"CrLfLines", ascii(62) + "\r\n" + ascii(70) + "\r\n", {kNone, true}},
    {"CrLfAcrossChunks", ascii(63) + "\r\n" + ascii(3), {kNone, true}},
    {"LoneCrAtTheEndOfAChunk", ascii(63) + "\r" + ascii(3), {kNone, false}},
    {"LoneCrLast", ascii(63) + "\r", {kNone, false}},
    {"LoneLfFirst", "\n" + ascii(70), {kNone, false}},
    {"LfCr", ascii(10) + "\n\r" + ascii(10), {kNone, false}},
    {"PairAcrossChunks", ascii(63) + "\x95\x5c" + ascii(3), {kNone, true}},
    {"SecondByteThatMayLeadAcrossChunks", ascii(63) + "\x81\x81\x81\x81" + ascii(3), {kNone, true}},
    {"RunOfLeadsEven", ascii(61) + "\x82\x82\x82\x82\x82\x82" + ascii(3), {kNone, true}},
    {"RunOfLeadsOddEndsInAPair",
     ascii(61) + "\x82\x82\x82\x82\x82\x82\x82\xa0" + ascii(3),
     {kNone, true}},
    {"LeadLast", ascii(63) + "\x82", {63, false}},
    {"LeadLastOfAFullChunk", ascii(127) + "\x82", {127, false}},
    {"UnassignedCode", ascii(64) + "\x85\x40", {64, false}},
    {"LeadBeforeCr", ascii(5) + "\x82\r\n", {5, false}},
    {"ByteOne", ascii(100) + "\x01", {100, false}},
    {"ByteOneAfterAnUnassignedCode", ascii(3) + "\x85\x40" + ascii(80) + "\x01", {3, false}},
    {"ByteOneBeforeAnUnassignedCode", ascii(70) + "\x01" + ascii(3) + "\x85\x40", {70, false}},
    {"ByteOneAsASecondByte", ascii(70) + "\x82\x01", {70, false}},
    {"SingleBytesAboveAscii", "\x80\xa0\xb6\xdf\xfd\xfe\xff" + ascii(70), {kNone, true}},
};

class SurveyRowTest : public ::testing::TestWithParam<SurveyRow> {};

TEST_P(SurveyRowTest, EveryKernelGivesTheKnownSurvey) {
  ASSERT_EQ(GetParam().expected.stop, expectedStop(GetParam().bytes));
  expectEveryKernel(GetParam().bytes, GetParam().expected, GetParam().name);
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

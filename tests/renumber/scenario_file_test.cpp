/*
 * Checks the way from a scenario's bytes to text and back, and the path and file its new version
 * goes to. Decoded text holds lines joined by U+0001; encoding splits at that mark and ends the
 * pieces with CR LF. Tables of rows drive the conversions and output paths, and failures are
 * caught to examine what they report. The last tests work on real files, each in its own
 * TempFolder.
 */
#include "renumber/scenario_file.h"
#include "tests/reference/scenario_codec.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

#include "renumber/file_problem.h"
#include "tests/reference/failure.h"
#include "tests/support/temp_folder.h"

namespace rumitaku {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;
using namespace std::string_view_literals;

struct DecodeRow {
  const char* name;
  std::string_view bytes;
  std::u16string_view text;
};

// A final CR LF closes the last line and opens no further one, so "\r\n\r\n" is two empty lines
// and gives a single mark. "\r\n" and no bytes at all both give empty text, so a file of one empty
// line does not come back from encoding.
const DecodeRow kDecodeRows[] = {
    {"CrLfLines", "a\r\nb\r\n", u"a\u0001b"},
    {"NoFinalTerminator", "a\r\nb", u"a\u0001b"},
    {"LoneCrEndsALine", "a\rb", u"a\u0001b"},
    {"LoneLfStaysInItsLine", "a\nb\r\n", u"a\nb"},
    {"LoneLfOnlyIsOneLine", "a\nb\nc\n", u"a\nb\nc\n"},
    {"OneEmptyLineIsEmpty", "\r\n", u""},
    {"ZeroBytesIsEmpty", "", u""},
    {"TwoEmptyLines", "\r\n\r\n", u"\u0001"},
    {"LoneCrThenCrLf", "a\r\r\n", u"a\u0001"},
    {"TrailByte5C", "\x95\x5c\r\n", u"表"},
    {"HalfWidthKatakana", "\xb6\xde\xc0\xdd", u"ｶﾞﾀﾝ"},
    {"ByteOneAIsOrdinary",
     "a\x1a"
     "b",
     u"a\u001ab"},
};

class DecodeScenarioTest : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(DecodeScenarioTest, JoinsTheLinesWithTheLineMark) {
  EXPECT_EQ(decodeScenario(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, DecodeScenarioTest, ::testing::ValuesIn(kDecodeRows),
                         test::RowName());

struct BadBytesRow {
  const char* name;
  std::string_view bytes;
  std::u16string_view lineNamed;
  std::u16string_view bytesShown;  // as the description shows them
};

const BadBytesRow kBadBytesRows[] = {
    {"UnassignedCode", "ok\r\n\x85\x40\r\n", u"2行目", u"（0x85 0x40）"},
    {"LeadByteAtLineEnd", "ab\x82\r\ncd", u"1行目", u"（0x82 0x0D）"},
    {"LeadByteAtFileEnd", "a\r\nb\rc\x82", u"3行目", u"（0x82）"},
    {"ByteOne",
     "a\r\nb\r\nc\x01"
     "d\r\n",
     u"3行目", u"0x01"},
};

class BadBytesTest : public ::testing::TestWithParam<BadBytesRow> {};

TEST_P(BadBytesTest, FailsNamingTheLineAndTheBytes) {
  try {
    decodeScenario(GetParam().bytes);
    FAIL() << "decoded";
  } catch (const RenumberFailure& failure) {
    EXPECT_NE(failure.description().find(GetParam().lineNamed), std::u16string::npos);
    EXPECT_NE(failure.description().find(GetParam().bytesShown), std::u16string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadBytesTest, ::testing::ValuesIn(kBadBytesRows), test::RowName());

struct EncodeRow {
  const char* name;
  std::u16string_view text;
  std::string_view bytes;
};

const EncodeRow kEncodeRows[] = {
    {"EmptyTextNoBytes", u"", ""},
    {"OnePieceGetsCrLf", u"a", "a\r\n"},
    {"TwoPieces", u"a\u0001b", "a\r\nb\r\n"},
    {"EmptyLastPiece", u"a\u0001", "a\r\n\r\n"},
    {"OnlyALineMark", u"\u0001", "\r\n\r\n"},
    {"LoneLfKept", u"a\nb", "a\nb\r\n"},
    {"Japanese", u"表ｶ", "\x95\x5c\xb6\r\n"},
};

class EncodeScenarioTest : public ::testing::TestWithParam<EncodeRow> {};

TEST_P(EncodeScenarioTest, WritesEachPieceWithCrLf) {
  EXPECT_EQ(encodeScenario(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, EncodeScenarioTest, ::testing::ValuesIn(kEncodeRows),
                         test::RowName());

TEST(EncodeScenario, FailsForACharacterWithoutACodeNamingItsLine) {
  try {
    // é has no code in code page 932 and stands in the third piece, after two marks.
    encodeScenario(u"a\u0001b\u0001x\u00e9");
    FAIL() << "encoded";
  } catch (const RenumberFailure& failure) {
    EXPECT_NE(failure.description().find(u"3行目"), std::u16string::npos);
  }
}

TEST(ScenarioRoundTrip, KeepsTheBytesOfDoubleSpelledCharacters) {
  // ≒ in NEC row 13 and in JIS X 0208, ∵ in three places, 纊 in both IBM rows.
  const std::string_view bytes =
      "\x87\x90\x81\xe0|\x81\xe6\x87\x9a\xfa\x5b|\xed\x40\xfa\x5c|\xee\xf9\xfa\x54\x81\xca\r\n";
  // Several codes here stand for one character, so the decoded value must keep them apart: the
  // encoder has nothing else to go by and would otherwise write one code for all.
  EXPECT_EQ(encodeScenario(decodeScenario(bytes)), bytes);
}

struct OutputPathRow {
  const char* name;
  std::filesystem::path scenario;
  std::filesystem::path output;
};

// Four characters go from the end of the name whatever they are, then _rnm.snr is added: "abcde"
// leaves "a". The count is of characters, so あいうえお, 15 bytes in UTF-8, leaves あ.
const OutputPathRow kOutputPathRows[] = {
    {"Snr", "/scn/a.snr", "/scn/a_rnm.snr"},
    {"AnyExtension", "/scn/x.txt", "/scn/x_rnm.snr"},
    {"FiveCharacters", "abcde", "a_rnm.snr"},
    {"NoFolder", "a.snr", "a_rnm.snr"},
    {"JapaneseName", u8"/scn/夜の表通り.snr", u8"/scn/夜の表通り_rnm.snr"},
    {"CountsCharactersNotBytes", u8"/scn/あいうえお", u8"/scn/あ_rnm.snr"},
    {"FolderWithADotIsKept", "/a b.snr/c d.snr", "/a b.snr/c d_rnm.snr"},
#ifdef _WIN32
    {"DriveAndBackslashes", "D:\\scn\\a.snr", "D:\\scn\\a_rnm.snr"},
    {"CountsSurrogatePairsAsOne", u8"C:\\scn\\a\U0001F600bcd", u8"C:\\scn\\a_rnm.snr"},
#else
    // Names as bytes that are not UTF-8, counted and cut as code page 932
    // characters: テスト.snr; シナリオ.sn, whose last four characters begin
    // with the lead byte of オ; aソソソソ, whose trail bytes are backslashes;
    // bytes that start no character, one character each.
    {"ShiftJisName", "/scn/\x83\x65\x83\x58\x83\x67.snr", "/scn/\x83\x65\x83\x58\x83\x67_rnm.snr"},
    {"ShiftJisNameCutBetweenCharacters", "/scn/\x83\x56\x83\x69\x83\x8a\x83\x49.sn",
     "/scn/\x83\x56\x83\x69\x83\x8a_rnm.snr"},
    {"ShiftJisTrailBytesThatAreAscii", "/scn/a\x83\x5c\x83\x5c\x83\x5c\x83\x5c", "/scn/a_rnm.snr"},
    {"BytesOfNoCharacter", "/scn/\x80\xa0\xfd\xfe\xff", "/scn/\x80_rnm.snr"},
#endif
};

class OutputPathTest : public ::testing::TestWithParam<OutputPathRow> {};

TEST_P(OutputPathTest, ReplacesTheLastFourCharactersOfTheName) {
  // Native strings are compared because path equality goes by components and would miss a doubled
  // separator.
  EXPECT_EQ(outputPathFor(GetParam().scenario).native(), GetParam().output.native());
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputPathTest, ::testing::ValuesIn(kOutputPathRows),
                         test::RowName());

// Each of these once gave a name outside the scenario's folder or a hidden one.
const std::filesystem::path kTooShortNames[] = {
    "abcd", "abc", ".snr", "dir/ext/abc", "./abc", u8"scn/表.s", "scn/", "", "/",
};

// Nothing would be left of such a name after the cut. Only the last path component counts, so
// "dir/ext/abc" has three characters, and 表.s has three although it takes five bytes in UTF-8.
TEST(OutputPath, RefusesANameOfFourCharactersOrFewer) {
  for (const std::filesystem::path& scenario : kTooShortNames) {
    SCOPED_TRACE(scenario.string());
    try {
      outputPathFor(scenario);
      ADD_FAILURE() << "no failure";
    } catch (const ProblemError& failure) {
      const auto* tooShort = std::get_if<OutputNameTooShort>(&failure.problem());
      // The next line dereferences the pointer, which is null when the error holds another
      // problem, so the test must stop here.
      ASSERT_NE(tooShort, nullptr);
      EXPECT_EQ(tooShort->scenario, scenario);
    }
  }
}

#ifndef _WIN32
TEST(OutputPath, RefusesAShiftJisNameOfFourCharacters) {
  // Eight bytes but four characters, so a count of bytes would let it through.
  EXPECT_THROW(outputPathFor("scn/\x83\x56\x83\x69\x83\x8a\x83\x49"), ProblemError);  // シナリオ
}
#endif

TEST(ScenarioFiles, ReadFailsForAFileThatCannotBeOpened) {
  TempFolder folder;
  try {
    readScenarioText(folder / "missing.snr");
    ADD_FAILURE() << "read a file that is not there";
  } catch (const FileError& error) {
    EXPECT_EQ(error.problem().action, Action::Open);
    EXPECT_EQ(error.problem().subject, Subject::Scenario);
    EXPECT_EQ(error.problem().cause, Cause::Absent);
    EXPECT_EQ(error.problem().path, folder / "missing.snr");
  }
}

TEST(ScenarioFiles, WriteReplacesAnExistingFileAndLeavesNothingElse) {
  TempFolder folder;
  // Longer than the new content, so that writing over it without truncating would leave a tail
  // behind.
  writeBytes(folder / "a_rnm.snr", "old content that is longer\r\n");
  writeScenarioText(folder / "a_rnm.snr", u"new");
  EXPECT_EQ(readBytes(folder / "a_rnm.snr"), "new\r\n");
  EXPECT_EQ(folder.listing(), "a_rnm.snr");
}

TEST(ScenarioFiles, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempFolder folder;
  writeBytes(folder / "a_rnm.snr", "old\r\n");
  // é cannot be encoded, and that failure has to come before the old file is replaced.
  EXPECT_THROW(writeScenarioText(folder / "a_rnm.snr", u"x\u00e9"), RenumberFailure);
  EXPECT_EQ(readBytes(folder / "a_rnm.snr"), "old\r\n");
  EXPECT_EQ(folder.listing(), "a_rnm.snr");
}

}  // namespace
}  // namespace rumitaku

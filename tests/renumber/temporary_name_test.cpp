// The temporary files' names: within the name limit whatever the output's
// name, never cut inside a character, and recognised for their own output only.
#include "renumber/platform/temporary_name.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"

namespace rumitaku::platform {
namespace {

// All sixteen hex digits differ, so the expected names show which digits are taken and in what
// order.
constexpr std::uint64_t kRandom = 0x0123456789abcdefULL;

TEST(TemporaryName, IsTheOutputNameARandomPartAndTheMarker) {
  // The random part is twelve lower-case hex digits, lowest first: f, e, d down to 4. The top four
  // digits, 0123, go unused.
  EXPECT_EQ(temporaryName<char>("a_rnm.snr", kRandom), "a_rnm.snr.fedcba987654.rumitaku-tmp");
  EXPECT_EQ(temporaryName<wchar_t>(L"a_rnm.snr", kRandom), L"a_rnm.snr.fedcba987654.rumitaku-tmp");
}

// Output names up to the limit; the temporary name is cut to fit at a
// character boundary: UTF-8 bytes on POSIX, surrogate pairs on Windows.
TEST(TemporaryName, FitsTheLimitAndCutsOnlyBetweenCharacters) {
  // What follows the output name takes 26 units: a dot, twelve digits and the 13 of
  // ".rumitaku-tmp". At 200 the name still fits whole; the longer lengths force a cut.
  for (std::size_t length = 200; length <= kMaxNameUnits; ++length) {
    const std::string ascii(length, 'n');
    EXPECT_LE(temporaryName<char>(ascii, kRandom).size(), kMaxNameUnits) << length;
    // No more is cut than needed: 229 + 26 = 255. A shorter name must appear in full, as substr
    // then returns all of it.
    EXPECT_TRUE(temporaryName<char>(ascii, kRandom).starts_with(ascii.substr(0, 229)));

    std::string utf8;  // "あ" is three bytes
    while (utf8.size() + 3 <= length) utf8 += "\xE3\x81\x82";
    const std::string cut = temporaryNameStem<char>(utf8);
    EXPECT_LE(temporaryName<char>(utf8, kRandom).size(), kMaxNameUnits);
    // The stem ends in the dot, hence the - 1. A plain cut at 229 bytes would keep 76 characters
    // (228 bytes) and one stray byte of the next.
    EXPECT_EQ((cut.size() - 1) % 3, 0u) << "a character cut in half at " << length;

    // The literal is two wchar_t units even where wchar_t is 32 bits wide, so the pair rule is
    // tested on POSIX too.
    std::wstring utf16;  // U+20BB7 is a surrogate pair
    while (utf16.size() + 2 <= length) utf16 += L"\xD842\xDFB7";
    const std::wstring cut16 = temporaryNameStem<wchar_t>(utf16);
    EXPECT_LE(temporaryName<wchar_t>(utf16, kRandom).size(), kMaxNameUnits);
    EXPECT_EQ((cut16.size() - 1) % 2, 0u) << "a surrogate pair cut in half at " << length;
  }
}

// UTF-8 bytes of a UTF-16 name, counted here on their own: a pair of
// surrogates is one character of four bytes.
std::size_t utf8Bytes(const std::wstring& name) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto unit = static_cast<unsigned>(name[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      bytes += 4;
      ++i;
    } else {
      bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
  }
  return bytes;
}

struct WideNameRow {
  const char* name;
  std::wstring output;
  std::size_t keptUnits;  // of the output's name, in the temporary's
};
void PrintTo(const WideNameRow& row, std::ostream* out) { *out << row.name; }

class WideTemporaryName : public ::testing::TestWithParam<WideNameRow> {};

// A share that a Linux server backs counts a name's UTF-8 bytes against the
// 255: a Windows temporary fits that as well as the 255 UTF-16 units.
TEST_P(WideTemporaryName, FitsInUtf8BytesAsWell) {
  const WideNameRow& row = GetParam();
  const std::wstring name = temporaryName<wchar_t>(row.output, kRandom);
  EXPECT_LE(name.size(), kMaxNameUnits);
  EXPECT_LE(utf8Bytes(name), kMaxNameUnits);
  EXPECT_EQ(temporaryNameStem<wchar_t>(row.output), row.output.substr(0, row.keptUnits) + L".");
  EXPECT_TRUE(isTemporaryNameFor<wchar_t>(name, row.output));
}

// The marker and the random part take 26 bytes, so 229 remain for the output's name.
INSTANTIATE_TEST_SUITE_P(
    , WideTemporaryName,
    ::testing::Values(WideNameRow{"EightyKana", std::wstring(80, L'\x3042') + L"_rnm.snr", 76},
                      WideNameRow{"KanaThatFit", std::wstring(73, L'\x3042') + L"_rnm.snr", 81},
                      WideNameRow{"TwoByteLetters", std::wstring(120, L'\x00E9') + L"_rnm.snr",
                                  114},
                      WideNameRow{"PairsNeverCut",
                                  [] {
                                    std::wstring pairs;
                                    for (int i = 0; i < 60; ++i) pairs += L"\xD842\xDFB7";
                                    return pairs + L"_rnm.snr";
                                  }(),
                                  114},
                      WideNameRow{"Ascii", std::wstring(240, L'n') + L"_rnm.snr", 229}),
    test::RowName());

struct Recognition {
  const char* name;
  std::string candidate;
  std::string outputName;
  bool isLeftover;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name when a test fails.
void PrintTo(const Recognition& row, std::ostream* out) { *out << row.name; }

class LeftoverName : public ::testing::TestWithParam<Recognition> {};

TEST_P(LeftoverName, BelongsOnlyToItsOwnOutput) {
  const Recognition& row = GetParam();
  EXPECT_EQ(isTemporaryNameFor<char>(row.candidate, row.outputName), row.isLeftover);
  // A folder's one listing files each leftover under its output's stem.
  EXPECT_EQ(stemOfTemporaryName<char>(row.candidate) == temporaryNameStem<char>(row.outputName),
            row.isLeftover);
  const std::wstring candidate(row.candidate.begin(), row.candidate.end());
  const std::wstring outputName(row.outputName.begin(), row.outputName.end());
  EXPECT_EQ(isTemporaryNameFor<wchar_t>(candidate, outputName), row.isLeftover);
}

// 250 + 26 is over the limit, so the temporary name keeps only part of this one, and recognition
// has to allow for the same cut.
const std::string kLong(250, 'n');

INSTANTIATE_TEST_SUITE_P(
    , LeftoverName,
    ::testing::Values(
        Recognition{"Own", "a_rnm.snr.0123456789ab.rumitaku-tmp", "a_rnm.snr", true},
        Recognition{"OwnCutShort", temporaryName<char>(kLong, kRandom), kLong, true},
        Recognition{"AnotherOutput", "b_rnm.snr.0123456789ab.rumitaku-tmp", "a_rnm.snr", false},
        Recognition{"AnOutputWhoseNameEndsLikeIt", "xa_rnm.snr.0123456789ab.rumitaku-tmp",
                    "a_rnm.snr", false},
        Recognition{"ShorterRandomPart", "a_rnm.snr.0123456789a.rumitaku-tmp", "a_rnm.snr", false},
        Recognition{"UpperCaseDigits", "a_rnm.snr.0123456789AB.rumitaku-tmp", "a_rnm.snr", false},
        Recognition{"NotHex", "a_rnm.snr.0123456789ag.rumitaku-tmp", "a_rnm.snr", false},
        Recognition{"NoMarker", "a_rnm.snr.0123456789ab.rumitaku-tm", "a_rnm.snr", false},
        Recognition{"TheOutputItself", "a_rnm.snr", "a_rnm.snr", false}),
    test::RowName());

}  // namespace
}  // namespace rumitaku::platform

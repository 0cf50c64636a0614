// The names Windows keeps for its devices, told apart from file names that
// only look like them.
#include <gtest/gtest.h>

#include "renumber/platform/device_name.h"
#include "tests/support/row_name.h"

namespace rumitaku::platform {
namespace {

struct NameCase {
  const char* name;
  const wchar_t* fileName;
  bool device;
};
// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the row's namespace;
// without it a failed row would show as raw bytes.
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class DeviceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceName, IsToldByTheStemInAnyCase) {
  EXPECT_EQ(namesADevice(GetParam().fileName), GetParam().device);
}

// What stands before the first dot decides, in any case: nul.tar.gz is a device, a.CON is not. A
// blank before that dot does not count, so "AUX .snr" is one too. COM takes a single digit, 0 and
// some superscripts included: COM0 and com9 match, COM10, COMA and superscript four do not.
// Full-width letters are not folded to ASCII, and an empty name is no device.
INSTANTIATE_TEST_SUITE_P(
    , DeviceName,
    ::testing::Values(
        NameCase{"Con", L"CON", true}, NameCase{"ConSnr", L"CON.snr", true},
        NameCase{"LowerCase", L"con.snr", true}, NameCase{"TwoExtensions", L"nul.tar.gz", true},
        NameCase{"BlankBeforeTheDot", L"AUX .snr", true}, NameCase{"Prn", L"Prn", true},
        NameCase{"ConsoleIn", L"CONIN$.snr", true}, NameCase{"ConsoleOut", L"CONOUT$", true},
        NameCase{"Com0", L"COM0", true}, NameCase{"Com9", L"com9.snr", true},
        NameCase{"Lpt1", L"LPT1", true}, NameCase{"SuperscriptOne", L"COM\u00B9.snr", true},
        NameCase{"SuperscriptThree", L"LPT\u00B3", true},
        NameCase{"LongerStem", L"CONSOLE.snr", false}, NameCase{"ShorterStem", L"CO.snr", false},
        NameCase{"Com10", L"COM10.snr", false}, NameCase{"ComLetter", L"COMA.snr", false},
        NameCase{"SuperscriptFour", L"COM\u2074", false},
        NameCase{"DeviceAfterTheDot", L"a.CON", false},
        NameCase{"DeviceInTheMiddle", L"my_CON.snr", false},
        NameCase{"FullWidthLetters", L"ＣＯＮ.snr", false}, NameCase{"Empty", L"", false},
        NameCase{"OrdinaryName", L"台本.snr", false}),
    test::RowName());

}  // namespace
}  // namespace rumitaku::platform

/*
 * Tests the conversion between CP932 bytes and UTF-16 in both directions, and the lighter checks
 * that only look at the bytes. Loops over the one- and two-byte codes test the round trip as a
 * whole, and tables of rows then pin single mappings and failures. Bytes must survive decoding and
 * encoding unchanged: where two codes mean one character, the second decodes to a private code
 * point, which toDisplayText turns into the standard character. A failure is reported as the
 * position where it begins, and what was converted before it is kept.
 */
#include "renumber/codec/cp932.h"
#include "renumber/codec/apparent_encoding.h"
#include "renumber/codec/utf8.h"
#include "tests/reference/cp932_check.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rumitaku {
namespace {

// Takes ints because values such as 0x95 would not fit a signed char inside braces. A zero byte is
// kept, since the string is built byte by byte and not from a literal.
std::string bytesOf(std::initializer_list<int> values) {
  std::string result;
  for (int value : values) {
    result.push_back(static_cast<char>(value));
  }
  return result;
}

std::string twoBytes(unsigned code) { return bytesOf({int(code >> 8), int(code & 0xFF)}); }

struct Decoded {
  std::u16string text;
  // Byte offset at which decoding stopped, with text holding what came before it; empty when
  // everything was decoded.
  std::optional<std::size_t> error;
};

Decoded decode(std::string_view bytes) {
  Decoded result;
  result.error = decodeCp932(bytes, result.text);
  return result;
}

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. After a
// failure the caller still gets the bytes encoded so far, and its own comparison goes on.
std::string encodeOrFail(std::u16string_view text) {
  std::string out;
  const auto error = encodeCp932(text, out);
  EXPECT_EQ(error, std::nullopt);
  return out;
}

bool isLeadByte(int byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// --- every code ---------------------------------------------------------

TEST(Cp932AllCodes, EverySingleByteRoundTripsAndOnlyLeadBytesStandAlone) {
  int singles = 0;
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string in = bytesOf({byte});
    const Decoded d = decode(in);
    if (isLeadByte(byte)) {
      EXPECT_EQ(d.error, std::optional<std::size_t>(0));
      EXPECT_EQ(d.text, u"");
      continue;
    }
    ASSERT_EQ(d.error, std::nullopt);
    ASSERT_EQ(d.text.size(), 1u);
    EXPECT_EQ(encodeOrFail(d.text), in);
    ++singles;
  }
  // The two ranges of lead bytes hold 31 and 29 values, and 256 - 60 = 196.
  EXPECT_EQ(singles, 196);
}

TEST(Cp932AllCodes, EveryTwoByteCodeRoundTripsToItsOwnBytes) {
  // Units already seen for a two-byte code. If two codes shared one, encoding could give back only
  // one of them.
  std::set<char16_t> units;
  int assigned = 0;
  for (unsigned code = 0; code < 0x10000; ++code) {
    const int lead = int(code >> 8);
    const int trail = int(code & 0xFF);
    const std::string in = twoBytes(code);
    const Decoded d = decode(in);
    if (d.error) {
      // Only a lead byte can fail: with its trail, or alone at the end.
      const std::size_t at = isLeadByte(lead) ? 0 : 1;
      // 0x8540 fails at 0, being an unassigned pair; 0x4182 fails at 1, because 'A' is decoded
      // first and 0x82 then lacks its trail.
      ASSERT_TRUE(isLeadByte(lead) || isLeadByte(trail)) << std::hex << code;
      ASSERT_EQ(*d.error, at) << std::hex << code;
      continue;
    }
    ASSERT_EQ(encodeOrFail(d.text), in) << std::hex << code;
    if (isLeadByte(lead)) {
      ASSERT_EQ(d.text.size(), 1u) << std::hex << code;
      ASSERT_TRUE(units.insert(d.text[0]).second) << "two codes share a unit: " << std::hex << code;
      ASSERT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << std::hex << code;
      ++assigned;
    }
  }
  EXPECT_EQ(assigned, 9604);
}

TEST(Cp932AllCodes, EveryPrivateCodePointStandsForACharacterWithItsOwnCode) {
  int privateCodes = 0;
  for (unsigned code = 0x8100; code < 0x10000; ++code) {
    const Decoded d = decode(twoBytes(code));
    if (d.error) {
      continue;
    }
    const std::u16string shown = toDisplayText(d.text);
    if (shown == d.text) {
      continue;
    }
    ++privateCodes;
    EXPECT_GE(d.text[0], u'\uF000') << std::hex << code;
    // The private block must end before U+F8F0, where the single bytes 0xA0, 0xFD, 0xFE and 0xFF
    // are mapped.
    EXPECT_LT(d.text[0], u'\uF8F0') << std::hex << code;
    // The standard character encodes to its preferred code, another one.
    const std::string preferred = encodeOrFail(shown);
    EXPECT_NE(preferred, twoBytes(code)) << std::hex << code;
    EXPECT_EQ(decode(preferred).text, shown) << std::hex << code;
  }
  // One private code point for each second spelling: counted from U+F000, 398 of them reach
  // U+F18D, so U+F18E is the first one outside, as the display and error tests below expect.
  EXPECT_EQ(privateCodes, 398);
}

// --- the standard mapping -----------------------------------------------

struct MappingRow {
  const char* name;
  std::string bytes;
  std::u16string text;
};

// Each row is checked both ways. The user-defined rows follow from arithmetic: a lead byte has 188
// trails (0x40 to 0xFC without 0x7F), so 0xF080 is U+E000 + 63 = U+E03F, 0xF140 is U+E000 + 188 =
// U+E0BC, and 0xF9FC is U+E000 + 10 * 188 - 1 = U+E757.
TEST(Cp932Mapping, NamedCodesDecodeAndEncodeAsWindowsDoes) {
  const MappingRow rows[] = {
      {"nul", bytesOf({0x00}), std::u16string(1, u'\0')},
      {"line mark", bytesOf({0x01}), u"\u0001"},
      {"backslash stays backslash", bytesOf({0x5C}), u"\\"},
      {"tilde stays tilde", bytesOf({0x7E}), u"~"},
      {"fullwidth reverse solidus", twoBytes(0x815F), u"\uFF3C"},
      {"fullwidth tilde", twoBytes(0x8160), u"\uFF5E"},
      {"hiragana a", twoBytes(0x82A0), u"\u3042"},
      {"kanji with 0x5C as trail byte", twoBytes(0x955C), u"\u8868"},
      {"halfwidth katakana a", bytesOf({0xB1}), u"\uFF71"},
      {"first user-defined", twoBytes(0xF040), u"\uE000"},
      {"user-defined after 0x7F gap", twoBytes(0xF080), u"\uE03F"},
      {"second user-defined row", twoBytes(0xF140), u"\uE0BC"},
      {"last user-defined", twoBytes(0xF9FC), u"\uE757"},
      {"single 0x80", bytesOf({0x80}), u"\u0080"},
      {"single 0xA0", bytesOf({0xA0}), u"\uF8F0"},
      {"single 0xFD", bytesOf({0xFD}), u"\uF8F1"},
      {"single 0xFE", bytesOf({0xFE}), u"\uF8F2"},
      {"single 0xFF", bytesOf({0xFF}), u"\uF8F3"},
      {"approximately equal in JIS row", twoBytes(0x81E0), u"\u2252"},
      {"not sign in JIS row", twoBytes(0x81CA), u"\uFFE2"},
      {"because in JIS row", twoBytes(0x81E6), u"\u2235"},
      {"roman one in NEC row 13", twoBytes(0x8754), u"\u2160"},
      {"numero in NEC row 13", twoBytes(0x8782), u"\u2116"},
      {"small roman one in IBM row", twoBytes(0xFA40), u"\u2170"},
      {"kanji in IBM row, not NEC-selected", twoBytes(0xFA5C), u"\u7E8A"},
      {"last IBM code", twoBytes(0xFC4B), u"\u9ED1"},
      {"mixed line", bytesOf({'a', 0x95, 0x5C, 0xB1, 0x5C}), u"a\u8868\uFF71\\"},
  };
  for (const MappingRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Decoded d = decode(row.bytes);
    EXPECT_EQ(d.error, std::nullopt);
    EXPECT_EQ(d.text, row.text);
    EXPECT_EQ(encodeOrFail(row.text), row.bytes);
  }
}

// --- byte fidelity for the doubles ---------------------------------------

struct DoubleRow {
  const char* name;
  unsigned code;
  std::u16string standard;
  unsigned preferred;
};

TEST(Cp932Doubles, SecondSpellingsKeepTheirBytesAndShowTheStandardCharacter) {
  const DoubleRow rows[] = {
      {"approximately equal, NEC row 13", 0x8790, u"\u2252", 0x81E0},
      {"identical to, NEC row 13", 0x8791, u"\u2261", 0x81DF},
      {"because, NEC row 13", 0x879A, u"\u2235", 0x81E6},
      {"because, IBM row", 0xFA5B, u"\u2235", 0x81E6},
      {"not sign, NEC-selected IBM row", 0xEEF9, u"\uFFE2", 0x81CA},
      {"not sign, IBM row", 0xFA54, u"\uFFE2", 0x81CA},
      {"kanji, NEC-selected IBM row", 0xED40, u"\u7E8A", 0xFA5C},
      {"small roman one, NEC-selected IBM row", 0xEEEF, u"\u2170", 0xFA40},
      {"roman one, IBM row", 0xFA4A, u"\u2160", 0x8754},
      {"numero, IBM row", 0xFA59, u"\u2116", 0x8782},
      {"telephone, IBM row", 0xFA5A, u"\u2121", 0x8784},
      {"parenthesized stock, IBM row", 0xFA58, u"\u3231", 0x878A},
  };
  for (const DoubleRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Decoded d = decode(twoBytes(row.code));
    ASSERT_EQ(d.error, std::nullopt);
    // If it decoded to the standard character, encoding would give the preferred code and the
    // original bytes would be lost.
    EXPECT_NE(d.text, row.standard);
    EXPECT_EQ(encodeOrFail(d.text), twoBytes(row.code));
    EXPECT_EQ(toDisplayText(d.text), row.standard);
    EXPECT_EQ(encodeOrFail(row.standard), twoBytes(row.preferred));
  }
}

TEST(Cp932Doubles, BothSpellingsInOneTextComeBackAsTheyWere) {
  // Both codes of U+2252, then both codes of U+7E8A. Each two look the same when displayed, yet
  // the decoded text must still tell them apart.
  const std::string in = twoBytes(0x8790) + twoBytes(0x81E0) + twoBytes(0xED40) + twoBytes(0xFA5C);
  const Decoded d = decode(in);
  ASSERT_EQ(d.error, std::nullopt);
  EXPECT_EQ(encodeOrFail(d.text), in);
  EXPECT_EQ(toDisplayText(d.text), u"\u2252\u2252\u7E8A\u7E8A");
}

TEST(Cp932Display, TextWithoutPrivateCodePointsPassesThrough) {
  // The neighbours of the private block on both sides, U+EFFF and U+F18E, with the ends of the
  // user-defined range and of the four single bytes: none may be changed for display.
  const std::u16string text = u"a\u3042\uE000\uE757\uF8F0\uF8F3\uEFFF\uF18E\uFFFF\u0001";
  EXPECT_EQ(toDisplayText(text), text);
}

// --- errors ---------------------------------------------------------------

struct BadBytesRow {
  const char* name;
  std::string bytes;
  // Counted in bytes, not characters: after x and the pair 0x82A0 the bad code is at 3, though
  // only two units were decoded.
  std::size_t offset;
  std::u16string before;
};

TEST(Cp932Errors, BadSequencesFailAtTheirLeadByte) {
  const BadBytesRow rows[] = {
      {"unassigned code", bytesOf({0x85, 0x40}), 0, u""},
      {"lead byte without codes", bytesOf({0xEB, 0x9F}), 0, u""},
      {"unassigned in JIS row 2", bytesOf({0x81, 0xAD}), 0, u""},
      {"lead byte at the end", bytesOf({0x82}), 0, u""},
      {"lead byte at the end after text", bytesOf({'a', 'b', 'c', 0x82}), 3, u"abc"},
      {"lead byte before CR", bytesOf({0x82, '\r', '\n'}), 0, u""},
      {"lead byte before 0x7F", bytesOf({0x81, 0x7F}), 0, u""},
      {"lead byte before 0xFD", bytesOf({0x81, 0xFD}), 0, u""},
      {"bad code after valid text", bytesOf({'x', 0x82, 0xA0, 0x85, 0x40, 'y'}), 3, u"x\u3042"},
      {"0x5C trail then lone lead", bytesOf({0x95, 0x5C, 0x95}), 2, u"\u8868"},
  };
  for (const BadBytesRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Decoded d = decode(row.bytes);
    EXPECT_EQ(d.error, std::optional<std::size_t>(row.offset));
    EXPECT_EQ(d.text, row.before);
  }
}

struct NoCodeRow {
  const char* name;
  std::u16string text;
  std::size_t index;
  std::string before;
};

TEST(Cp932Errors, LeadByteAtTheEndOfAViewIgnoresTheByteBeyondIt) {
  // Past the view lies a valid trail byte; reading it would make 0x82A0.
  const std::string buffer = twoBytes(0x82A0);
  // The view shares the buffer, so 0xA0 really does lie right behind its end.
  const Decoded d = decode(std::string_view(buffer).substr(0, 1));
  EXPECT_EQ(d.error, std::optional<std::size_t>(0));
}

TEST(Cp932Errors, CharactersWithoutACodeFailAtTheirIndex) {
  // The literal with the high surrogate is split because a hex escape takes every hex digit that
  // follows, and b is one.
  const NoCodeRow rows[] = {
      {"e acute", u"ab\u00E9", 2, "ab"},
      {"yen sign is no backslash", u"\u00A5", 0, ""},
      {"overline is no tilde", u"\u203E", 0, ""},
      {"cent sign has no code of its own", u"\u00A2", 0, ""},
      {"wave dash is not the fullwidth tilde", u"\u301C", 0, ""},
      {"unpaired high surrogate",
       u"a\xD800"
       "b",
       1, "a"},
      {"unpaired low surrogate", u"\xDC00", 0, ""},
      {"after a kanji", u"\u8868\u00E9\u3042", 1, twoBytes(0x955C)},
      {"past the private block", u"\uF18E", 0, ""},
  };
  for (const NoCodeRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    EXPECT_EQ(encodeCp932(row.text, out), std::optional<std::size_t>(row.index));
    EXPECT_EQ(out, row.before);
  }
}

// --- appending --------------------------------------------------------------

TEST(Cp932Append, BothWaysKeepWhatOutAlreadyHolds) {
  // Starts with a character already in it, since both functions append and must not clear their
  // output.
  std::u16string text = u"\u524D";
  EXPECT_EQ(decodeCp932(bytesOf({0x82, 0xA0, 'z'}), text), std::nullopt);
  EXPECT_EQ(text, u"\u524D\u3042z");

  std::string bytes = "head:";
  EXPECT_EQ(encodeCp932(u"\u3042z", bytes), std::nullopt);
  EXPECT_EQ(bytes, "head:" + twoBytes(0x82A0) + "z");
}

// --- walking the bytes without decoding them ---------------------------------

TEST(Cp932Walk, FindsTheFirstInvalidByteWhereDecodingStops) {
  // Longer than a word of ASCII, with pairs, lone leads and unassigned codes at every offset.
  const std::string_view pieces[] = {"abcdefghij", "\x95\x5c", "\xb6",     "\x85\x40", "\x83",
                                     "\x81\x7f",   "\xfd",     "\x87\x90", "\r\n"};
  // Each of the nine bits of mask picks one piece; steps of 7 try 74 of the 512 choices, from the
  // empty string on. Mask 21 joins pieces 0, 2 and 4: ten ASCII bytes, 0xB6 and a lone 0x83, which
  // fails at offset 11.
  for (std::size_t mask = 0; mask < 512; mask += 7) {
    std::string bytes;
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
      if ((mask >> i) & 1) bytes += pieces[i];
    }
    std::u16string decoded;
    EXPECT_EQ(findInvalidCp932(bytes), decodeCp932(bytes, decoded)) << mask;
  }
}

TEST(Utf8Hint, TakesOnlyWellFormedUtf8BeyondAscii) {
  struct Row {
    const char* name;
    std::string_view bytes;
    bool looks;
  };
  // Plain ASCII is no evidence of UTF-8 and gives false. Overlong, Surrogate and BeyondU10FFFF
  // would stand for NUL in two bytes, U+D800 and U+110000, none of which UTF-8 allows.
  const Row rows[] = {
      {"Japanese", "\xe3\x81\x82\xe6\x97\xa5 ok\r\n", true},
      {"FourBytes", "\xf0\x9f\x98\x80", true},
      {"AsciiOnly", "plain text\r\n", false},
      {"ShiftJis", "\x95\x5c\x82\xa0", false},
      {"Overlong", "\xc0\x80", false},
      {"Surrogate", "\xed\xa0\x80", false},
      {"BeyondU10FFFF", "\xf4\x90\x80\x80", false},
      {"CutShort", "\xe3\x81", false},
  };
  for (const Row& row : rows) EXPECT_EQ(looksLikeUtf8(row.bytes), row.looks) << row.name;
}

TEST(EucJpHint, TakesOnlyBytesThatAllStandInEucJpCharacters) {
  struct Row {
    const char* name;
    std::string_view bytes;
    ApparentEncoding apparent;
  };
  // Kanji take two bytes from 0xA1 to 0xFE, 0x8E leads one katakana byte up to 0xDF, and 0x8F
  // leads two more bytes. One character cut short or out of range is enough to give Unknown for
  // the whole.
  const Row rows[] = {
      {"Kanji", "\xc6\xfc\xcb\xdc ok\r\n", ApparentEncoding::EucJp},       // 日本
      {"HalfWidthKatakana", "\x8e\xb1\x8e\xdf", ApparentEncoding::EucJp},  // ｱﾟ
      {"JisX0212",
       "a\x8f\xb0\xa1"
       "b",
       ApparentEncoding::EucJp},
      {"AsciiOnly", "plain text\r\n", ApparentEncoding::Unknown},
      {"ShiftJis", "\x95\x5c\x82\xa0", ApparentEncoding::Unknown},
      {"CutShort", "\xa4\xa2\xa4", ApparentEncoding::Unknown},
      {"KatakanaOutOfRange", "\x8e\xe0", ApparentEncoding::Unknown},
      {"JisX0212CutShort", "\x8f\xb0", ApparentEncoding::Unknown},
      {"TrailBelowA1", "\xa4\xa0", ApparentEncoding::Unknown},
      {"LeadFF", "\xff\xa1", ApparentEncoding::Unknown},
      // UTF-8 comes first: its trail bytes 0x80-0xBF would not pass as EUC-JP anyway.
      {"Utf8", "\xe3\x81\x82", ApparentEncoding::Utf8},
  };
  for (const Row& row : rows) EXPECT_EQ(apparentEncoding(row.bytes), row.apparent) << row.name;
}

}  // namespace
}  // namespace rumitaku

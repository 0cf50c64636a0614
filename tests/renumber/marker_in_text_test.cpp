// Whether the text holds the marker where a character starts, on texts small
// and large enough to be searched in parts, against the plain search.
#include "renumber/bytes/marker_in_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "renumber/bytes/char_walk.h"
#include "renumber/bytes/cp932_units.h"

namespace rumitaku::bytes {
namespace {

const std::string kMarker(Cp932Units::marker());

// Lines of ASCII, some 4 MiB: searched in parts.
std::string largeText() {
  std::string text;
  while (text.size() < (std::size_t{4} << 20)) text += "Message\t: abc\r\n";
  return text;
}

TEST(HoldsMarker, FindsTheMarkerOnlyWhereACharacterStarts) {
  struct Row {
    const char* name;
    std::string text;
    bool holds;
  };
  const std::vector<Row> rows{
      {"Empty", "", false},
      {"MarkerAlone", kMarker, true},
      {"MarkerCut", kMarker.substr(0, 5), false},
      {"MarkerCharactersApart", "\x81\xa1 \x81\xa3\x81\x9c", false},
      // ＝ then ｡▲●: the marker's bytes from the second byte of ＝ on.
      {"FromASecondByte", "\x81" + kMarker, false},
      {"AfterAPair", "\x81\x81" + kMarker, true},
      {"AtTheEnd", "Next : E1 " + kMarker, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(holdsMarker(row.text), row.holds) << row.name;
  }
}

TEST(HoldsMarker, FindsTheMarkerAnywhereInALargeText) {
  const std::string base = largeText();
  EXPECT_FALSE(holdsMarker(base));
  for (const std::size_t at :
       {std::size_t{0}, std::size_t{15}, std::size_t{16}, base.size() / 2 + 7,
        base.size() / 8 * 7 + 3, base.size() - kMarker.size()}) {
    std::string text = base;
    text.replace(at, kMarker.size(), kMarker);
    EXPECT_TRUE(holdsMarker(text)) << "at " << at;
    if (at == 0) continue;
    // Behind a lead byte its bytes start no character.
    text[at - 1] = '\x81';
    EXPECT_FALSE(holdsMarker(text)) << "after a lead byte at " << at;
  }
}

TEST(HoldsMarker, AgreesWithThePlainSearchOnRandomTexts) {
  // Characters that make the marker's bytes stand at and off character starts.
  const std::vector<std::string> pieces{"\x81\xa1", "\x81\xa3", "\x81\x9c", "\x81", "\xa1",
                                        "\x81\x81", "a",        "\r\n",     "\n",   kMarker};
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const std::size_t length = round % 50 == 0 ? std::size_t{3} << 20 : random() % 200;
    while (text.size() < length) {
      // Few whole markers in a large text, so that most parts hold none.
      const std::size_t pick = random() % (length > 100000 ? pieces.size() - 1 : pieces.size());
      text += pieces[pick];
    }
    if (length > 100000 && round % 100 == 0) text += kMarker;
    // A lone lead byte at the end would not be sound code page 932.
    if (!text.empty() && text.back() == '\x81') text.pop_back();
    EXPECT_EQ(holdsMarker(text), containsAtCharStart(text, kMarker)) << "round " << round;
  }
}

}  // namespace
}  // namespace rumitaku::bytes

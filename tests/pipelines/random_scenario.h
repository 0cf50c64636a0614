// Random scenario files from a small alphabet of the pieces that matter: the
// fixed texts and their fragments, every kind of line end, two-byte
// characters whose second byte is an ASCII letter or brace, the characters
// that code page 932 spells twice, the marker's characters and identifiers.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace rumitaku::test {

class RandomScenario {
 public:
  explicit RandomScenario(std::uint32_t seed) : random_(seed) {}
  // Every line ended by one of ends, drawn at random.
  RandomScenario(std::uint32_t seed, std::vector<std::string> ends)
      : random_(seed), ends_(std::move(ends)) {}

  std::string next() {
    std::string text;
    const int events = below(6);
    names_.clear();
    for (int i = 0; i < 4; ++i) names_.push_back(name());
    if (chance(0.8))
      text += "Head {" + lineEnd() + "\tFirst : " + pick(names_) + lineEnd() + "}" + lineEnd();
    if (chance(0.9)) text += maybeLead() + "ConditionalEvent {" + lineEnd();
    for (int i = 0; i < events; ++i) text += event();
    for (int i = below(3); i > 0; --i) text += piece();
    if (chance(0.7)) text += "}" + lineEnd();
    if (chance(0.05))
      text.insert(static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1)), damage());
    return text;
  }

 private:
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  const std::string& pick(const std::vector<std::string>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
  }

  std::string lineEnd() { return pick(ends_); }

  // Now and then a lead byte right before a fixed text, so that its first
  // letter becomes the second byte of a character.
  std::string maybeLead() { return chance(0.1) ? "\x83" : ""; }

  std::string character() {
    static const std::vector<std::string> kCharacters{
        "E",        "1",        "A",        "B", " ", "\t", "{", "}", "_",
        "\x95\x5c",                          // 表, second byte a backslash
        "\x83\x7b", "\x83\x7d",              // ボ and マ, second bytes the braces
        "\x83\x41", "\x83\x43",              // ア and イ, second bytes A and C
        "\x87\x90", "\x81\xe0",              // ≒ in NEC row 13 and in JIS X 0208
        "\xed\x40", "\xfa\x5c",              // 纊 in the NEC-selected and the IBM rows
        "\x81\xa1", "\x81\xa3", "\x81\x9c",  // the marker's characters
        "\xb6",                              // a half-width katakana
    };
    return pick(kCharacters);
  }

  std::string name() {
    switch (below(6)) {
      case 0:
        return "";
      case 1:
        return "CE_000" + std::to_string(below(4));
      case 2:
        return character() + "CE_0001" + character();
      default: {
        std::string result;
        for (int i = below(3) + 1; i > 0; --i) result += character();
        return result;
      }
    }
  }

  std::string piece() {
    switch (below(10)) {
      case 0:
        return "\x81\xa1\x81\xa3\x81\x9c";
      case 1:
        return pick(names_) + pick(names_);
      case 2:
        return "\t\t}" + lineEnd() + "\t}" + lineEnd();
      case 3:
        return maybeLead() + "Condition {";
      case 4:
        return lineEnd();
      default:
        return pick(names_) + character();
    }
  }

  // Bytes the reading refuses: 0x01, an unassigned code, a lead byte that
  // may end up before a line end or the end of the file.
  std::string damage() {
    static const std::vector<std::string> kDamage{"\x01", "\x85\x40", "\x83", "\xe3\x81\x82"};
    return pick(kDamage);
  }

  std::string event() {
    // Now and then an event without its name, its line only the brace.
    const std::string head = chance(0.03) ? "" : "\t" + pick(names_) + (chance(0.9) ? " " : "");
    std::string text = head + "{" + lineEnd();
    if (chance(0.3)) text += "\t\t" + maybeLead() + "SubRoutine\t: YES" + lineEnd();
    if (chance(0.9)) text += "\t\t" + maybeLead() + "Condition {" + lineEnd();
    for (int i = below(3); i > 0; --i) text += "\t\t\t" + piece() + lineEnd();
    text += "\t\t}" + lineEnd();
    if (chance(0.9)) text += "\t\t" + maybeLead() + "Logic {" + lineEnd();
    for (int i = below(3); i > 0; --i) text += "\t\t\tNext : " + piece() + lineEnd();
    text += "\t\t}" + lineEnd() + "\t}" + lineEnd();
    return text;
  }

  std::mt19937 random_;
  std::vector<std::string> ends_{"\r\n", "\r\n", "\r\n", "\r", "\n"};
  std::vector<std::string> names_;
};

}  // namespace rumitaku::test

/*
 * Builds a scenario as one UTF-16 string in which U+0001 separates the lines. generateScenario
 * writes the header, spreads subroutines among the events and closes with an ending that refers to
 * event 0. Names are computed from an index alone, so a body can refer to an event that is written
 * later, and a trap name is spelled the same where it is defined and where it is used. One
 * Sequence is passed by reference through all event bodies; each draw advances it, so adding or
 * moving a draw changes the text that follows.
 */
#include "bench/scenario_generator.h"

#include <cstdint>
#include <string_view>

namespace rumitaku::bench {
namespace {

constexpr std::u16string_view kLine = u"\u0001";

// Takes the lowest digits first and inserts each at the front, padding with zeros: digits(7, 2)
// gives "07". Digits beyond width are dropped, so digits(12345, 4) gives "2345".
std::u16string digits(int value, int width) {
  std::u16string text;
  for (int i = 0; i < width; ++i, value /= 10)
    text.insert(text.begin(), char16_t(u'0' + value % 10));
  return text;
}

// Every name has the same length within its kind and a kind of its own
// prefix; a tenth of the events and some subroutines already carry CE_ names.
// The second event's name is where a fall-back kind puts its trap.
std::u16string eventName(int index, FallBack kind) {
  if (index == 1 && kind == FallBack::MarkerCharacterInName) return u"EV_■" + digits(index, 6);
  if (index == 1 && kind == FallBack::IdentifierInName) return u"EV_CE_" + digits(index, 6);
  // Indices 3, 13, 23 and so on take this form; 13 becomes CE_0013.
  if (index % 10 == 3) return u"CE_" + digits(index % 10000, 4);
  return u"EV_表示" + digits(index, 6);
}

std::u16string subroutineName(int index) {
  // The offset of 9000 keeps these apart from the events' CE_ names at the default size: the last
  // such event is CE_8993, while subroutine 7 becomes CE_9007.
  if (index % 7 == 0) return u"CE_" + digits(9000 + index % 1000, 4);
  return u"SUB_能力" + digits(index, 5);
}

constexpr std::u16string_view kSentences[] = {
    u"「表の扉は閉ざされている。ソファの下に何かがあるようだ。」",
    u"「能力が足りない……もう少し修行を積んでから来なさい。」",
    u"「ソーダ水を一杯どうぞ。表通りの店で買ってきたんだ。」",
    u"■ 村の表門で、見知らぬ旅人が能面をかぶって立っている。",
    u"「この表を見てくれ。ソロで挑むには危険すぎる相手だ。」",
    u"● 能登の港から船が出る。ソナーの音が静かに響いている。",
};

// A small pseudo-random sequence, the same on every machine.
struct Sequence {
  std::uint32_t state;
  int below(int n) {
    // Unsigned arithmetic wraps at 32 bits by definition. The low eight bits are shifted out
    // because they repeat soonest in such a sequence. n must be above zero, since it is the
    // divisor.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  }
};

void appendEvent(std::u16string& text, const ScenarioShape& shape, int index, Sequence& random) {
  text += u"\t" + eventName(index, shape.fallBack) + u" {";
  text += kLine;
  text += u"\t\tCondition {";
  text += kLine;
  for (int r = 0; r < shape.bodyRepeat; ++r) {
    text += u"\t\t\tFlag\t: 能力値_" + digits(random.below(100), 2) + u" >= " +
            digits(random.below(10), 1);
    text += kLine;
    text += u"\t\t\tAfter\t: " + eventName(random.below(shape.events), shape.fallBack);
    text += kLine;
  }
  text += u"\t\t}";
  text += kLine;
  text += u"\t\tLogic {";
  text += kLine;
  // The trap is one extra line in event 0, so the rest of the scenario is the same as without it.
  if (index == 0 && shape.fallBack == FallBack::MarkerInText) {
    text += u"\t\t\tMessage\t: ■▲●";
    text += kLine;
  }
  // Event 2 exists only with at least three events. The two names are joined without a separator,
  // giving EV_表示000001EV_表示000002.
  if (index == 0 && shape.fallBack == FallBack::TouchingNames && shape.events > 2) {
    text += u"\t\t\tAfter\t: " + eventName(1, shape.fallBack) + eventName(2, shape.fallBack);
    text += kLine;
  }
  for (int r = 0; r < shape.bodyRepeat; ++r) {
    for (int m = 0; m < 6; ++m) {
      text += u"\t\t\tMessage\t: ";
      text += kSentences[random.below(static_cast<int>(std::size(kSentences)))];
      text += kLine;
    }
    text += u"\t\t\tFace\t: ｿﾌﾄ_表情" + digits(random.below(50), 2);
    text += kLine;
    // Without subroutines, below would divide by zero.
    if (shape.subroutines > 0) {
      text += u"\t\t\tCall\t: " + subroutineName(random.below(shape.subroutines));
      text += kLine;
    }
    text += u"\t\t\tNext\t: " + eventName(random.below(shape.events), shape.fallBack);
    text += kLine;
  }
  text += u"\t\t}";
  text += kLine;
  text += u"\t}";
  text += kLine;
}

void appendSubroutine(std::u16string& text, int index) {
  text += u"\t" + subroutineName(index) + u" {";
  text += kLine;
  text += u"\t\tSubRoutine\t: YES";
  text += kLine;
  text += u"\t\tCondition {";
  text += kLine;
  text += u"\t\t}";
  text += kLine;
  text += u"\t\tLogic {";
  text += kLine;
  text += u"\t\t\tSound\t: ｿﾌﾄ_能力" + digits(index % 100, 2) + u".wav";
  text += kLine;
  text += u"\t\t}";
  text += kLine;
  text += u"\t}";
  text += kLine;
}

}  // namespace

std::string_view nameOf(FallBack kind) {
  switch (kind) {
    case FallBack::None:
      return "none";
    case FallBack::MarkerInText:
      return "marker-in-text";
    case FallBack::MarkerCharacterInName:
      return "marker-character-in-name";
    case FallBack::IdentifierInName:
      return "identifier-in-name";
    case FallBack::TouchingNames:
      return "touching-names";
  }
  // Reached only by a value outside the enumerators, as the switch covers each of them.
  return "?";
}

ScenarioText generateScenario(const ScenarioShape& shape) {
  Sequence random{12345};
  std::u16string text = u"Scenario {\u0001\tTitle\t: 表示能力ソフト検証用シナリオ\u0001}\u0001";
  text += u"ConditionalEvent {";
  text += kLine;
  const int total = shape.events + shape.subroutines;
  for (int i = 0, events = 0, subroutines = 0; i < total; ++i) {
    // Subroutines spread evenly among the events.
    if (subroutines < shape.subroutines && static_cast<long long>(subroutines) * total <=
                                               static_cast<long long>(i) * shape.subroutines) {
      appendSubroutine(text, subroutines++);
    } else {
      appendEvent(text, shape, events++, random);
    }
  }
  text += u"}";
  text += kLine;
  text += u"Ending {\u0001\tFirst\t: " + eventName(0, shape.fallBack) + u"\u0001}";
  return text;
}

}  // namespace rumitaku::bench

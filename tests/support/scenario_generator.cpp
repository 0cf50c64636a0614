/*
 * Builds a scenario as one text in memory, its lines joined by the character 0x01, and encodes it
 * only when bytes are asked for. generateScenario hands the options to one builder per kind. The
 * varied builder passes a single number sequence through all its events, so one draw more or less
 * changes everything drawn after it. The sequence starts from the same seed in each call, so
 * repeated calls with equal options give equal text. The other two kinds draw nothing.
 */
#include "tests/support/scenario_generator.h"

#include <cstdint>
#include <string_view>

#include "renumber/scenario_file.h"
#include "tests/reference/scenario_codec.h"

namespace rumitaku::test {
namespace {

constexpr std::u16string_view kLine = u"\u0001";

// Takes the lowest digit first and puts each new one in front, so 42 at width 4 gives 0042. The
// width is exact: higher digits are dropped, and 12345 at width 4 gives 2345.
std::u16string digits(int value, int width) {
  std::u16string text;
  for (int i = 0; i < width; ++i, value /= 10)
    text.insert(text.begin(), char16_t(u'0' + value % 10));
  return text;
}

// The varied kind. Every name has the same length within its kind and a kind of its own
// prefix; a tenth of the events and some subroutines already carry CE_ names.
// The second event's name is where a fall-back kind puts its trap.
std::u16string eventName(int index, FallBack kind) {
  if (index == 1 && kind == FallBack::MarkerCharacterInName) return u"EV_■" + digits(index, 6);
  if (index == 1 && kind == FallBack::IdentifierInName) return u"EV_CE_" + digits(index, 6);
  // Indexes 3, 13, 23 and so on land here, giving CE_0003, CE_0013, CE_0023. The trap index 1 is
  // never among them.
  if (index % 10 == 3) return u"CE_" + digits(index % 10000, 4);
  return u"EV_表示" + digits(index, 6);
}

std::u16string subroutineName(int index) {
  // Starting at 9000 keeps these apart from the events' own CE_ names: with the default 9000
  // events the highest of those is CE_8993, while subroutine 7 becomes CE_9007.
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
    // Unsigned arithmetic wraps at 32 bits by definition; a signed state would overflow, which is
    // undefined.
    state = state * 1664525u + 1013904223u;
    // The low eight bits are left out because in a sequence of this form the lowest bits repeat
    // after short cycles. The result lies in 0 to n - 1, and n must be above 0, since it is the
    // divisor.
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  }
};

void appendEvent(std::u16string& text, const ScenarioOptions& options, int index,
                 Sequence& random) {
  text += u"\t" + eventName(index, options.fallBack) + u" {";
  text += kLine;
  text += u"\t\tCondition {";
  text += kLine;
  for (int r = 0; r < options.bodyRepeat; ++r) {
    text += u"\t\t\tFlag\t: 能力値_" + digits(random.below(100), 2) + u" >= " +
            digits(random.below(10), 1);
    text += kLine;
    // The index is drawn below the number of events, so the reference names an event that the
    // scenario defines, possibly this one or a later one.
    text += u"\t\t\tAfter\t: " + eventName(random.below(options.events), options.fallBack);
    text += kLine;
  }
  text += u"\t\t}";
  text += kLine;
  text += u"\t\tLogic {";
  text += kLine;
  if (index == 0 && options.fallBack == FallBack::MarkerInText) {
    text += u"\t\t\tMessage\t: ■▲●";
    text += kLine;
  }
  // Events 1 and 2 both have to exist for this line to hold two real names, hence more than two
  // events.
  if (index == 0 && options.fallBack == FallBack::TouchingNames && options.events > 2) {
    text += u"\t\t\tAfter\t: " + eventName(1, options.fallBack) + eventName(2, options.fallBack);
    text += kLine;
  }
  for (int r = 0; r < options.bodyRepeat; ++r) {
    for (int m = 0; m < 6; ++m) {
      text += u"\t\t\tMessage\t: ";
      text += kSentences[random.below(static_cast<int>(std::size(kSentences)))];
      text += kLine;
    }
    text += u"\t\t\tFace\t: ｿﾌﾄ_表情" + digits(random.below(50), 2);
    text += kLine;
    // Besides leaving out a call that would have no target, this keeps below from dividing by 0.
    if (options.subroutines > 0) {
      text += u"\t\t\tCall\t: " + subroutineName(random.below(options.subroutines));
      text += kLine;
    }
    text += u"\t\t\tNext\t: " + eventName(random.below(options.events), options.fallBack);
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

ScenarioText variedScenario(const ScenarioOptions& options) {
  Sequence random{12345};
  std::u16string text = u"Scenario {\u0001\tTitle\t: 表示能力ソフト検証用シナリオ\u0001}\u0001";
  text += u"ConditionalEvent {";
  text += kLine;
  const int total = options.events + options.subroutines;
  // A subroutine is due once its share of the slots is reached. With 4 events and 2 subroutines
  // there are 6 slots: the first subroutine takes slot 0, the second waits until 1 * 6 <= i * 2,
  // which is slot 3, and events fill the rest. The products are taken in long long because they
  // can outgrow an int.
  for (int i = 0, events = 0, subroutines = 0; i < total; ++i) {
    // Subroutines spread evenly among the events.
    if (subroutines < options.subroutines && static_cast<long long>(subroutines) * total <=
                                                 static_cast<long long>(i) * options.subroutines) {
      appendSubroutine(text, subroutines++);
    } else {
      appendEvent(text, options, events++, random);
    }
  }
  text += u"}";
  text += kLine;
  text += u"Ending {\u0001\tFirst\t: " + eventName(0, options.fallBack) + u"\u0001}";
  return text;
}

// The chain kind and the one-line kind.
std::u16string chainName(int index) {
  std::u16string name = u"EV_";
  name += digits(index, 5);
  return name;
}

ScenarioText chainScenario(const ScenarioOptions& options) {
  std::u16string text = u"Scenario {\u0001\tTitle\t: テスト\u0001}\u0001ConditionalEvent {";
  text += kLine;
  const std::u16string padding = u"\t\t\tMessage\t: " + std::u16string(options.paddingLength, u'x');
  // Never 0, so that the share of padding lines is defined without events too.
  const auto events = static_cast<std::size_t>(options.events > 0 ? options.events : 1);
  for (int i = 0; i < options.events; ++i) {
    text += u"\t";
    text += chainName(i);
    text += u" {";
    text += kLine;
    text += u"\t\tCondition {";
    text += kLine;
    // The first event has none before it, so its condition stays empty and the chain starts there.
    if (i > 0) {
      text += u"\t\t\tAfter\t: ";
      text += chainName(i - 1);
      text += kLine;
    }
    text += u"\t\t}";
    text += kLine;
    text += u"\t\tLogic {";
    text += kLine;
    // 12 lines over 5 events give 2 to each and the remaining 2 to the first, which gets 4. The
    // total is then exactly the number asked for.
    const std::size_t lines =
        options.paddingLines / events + (i == 0 ? options.paddingLines % events : 0);
    for (std::size_t line = 0; line < lines; ++line) {
      text += padding;
      text += kLine;
    }
    text += u"\t\t}";
    text += kLine;
    text += u"\t}";
    text += kLine;
  }
  text += u"}\u0001Ending {\u0001\tFirst\t: ";
  text += chainName(0);
  text += u"\u0001}";
  return text;
}

ScenarioText oneLineScenario(const ScenarioOptions& options) {
  constexpr std::u16string_view kName = u"EV_00000 ";
  std::u16string text;
  // Reserves the full length at once: 3 names of 9 characters, blank included, take 27. A negative
  // count becomes 0 here, as it would otherwise convert to a huge size.
  text.reserve(kName.size() * static_cast<std::size_t>(options.events > 0 ? options.events : 0));
  for (int i = 0; i < options.events; ++i) text += kName;
  return text;
}

}  // namespace

// The command line accepts exactly these spellings because it compares its argument with them, so
// changing one changes the option and has to be matched in the usage text.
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
  return "?";
}

ScenarioText generateScenario(const ScenarioOptions& options) {
  switch (options.kind) {
    case ScenarioKind::Varied:
      return variedScenario(options);
    case ScenarioKind::Chain:
      return chainScenario(options);
    case ScenarioKind::OneLine:
      return oneLineScenario(options);
  }
  return {};
}

std::string generateScenarioBytes(const ScenarioOptions& options) {
  return encodeScenario(generateScenario(options));
}

}  // namespace rumitaku::test

#include "tests/reference/assign_one_pass.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "tests/support/byte_stages.h"
#include "tests/support/row_name.h"

#include "renumber/codec/cp932.h"
#include "tests/reference/assign_literal.h"
#include "tests/reference/failure.h"
#include "tests/reference/literal.h"
#include "tests/reference/text_search.h"
#include "tests/support/marker_pass_utf16.h"
#include "tests/support/rewrite_pass_utf16.h"

namespace rumitaku {
namespace {

using Names = std::vector<std::u16string>;

const std::u16string kM(kMarker);

// One input of the assignment.
struct Case {
  std::u16string text;
  Names targets;
  Names subroutines;
  int start = 0;
  bool replaceSubroutines = false;
};

// Everything the assignment returns or throws, for comparing two of them.
struct Outcome {
  bool threw = false;
  std::u16string failure;
  bool limitExceeded = false;
  std::u16string text;
  std::vector<std::pair<std::u16string, std::u16string>> plan;

  bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const std::function<AssignResult()>& assign) {
  Outcome outcome;
  try {
    AssignResult result = assign();
    outcome.limitExceeded = result.limitExceeded;
    outcome.text = std::move(result.text);
    for (const IdAssignment& a : result.plan) outcome.plan.emplace_back(a.oldName, a.newId);
  } catch (const std::exception& failure) {
    outcome.threw = true;
    outcome.failure = descriptionOf(failure);
  }
  return outcome;
}

// The name checks as first written, every target against every name.
std::optional<std::u16string> quadraticNameConflict(std::u16string_view text,
                                                    const EventLists& lists,
                                                    bool replaceSubroutines) {
  const auto conflict = reference::literalNameConflict(text, lists, replaceSubroutines);
  if (!conflict) return std::nullopt;
  return reference::warningOf(*conflict);
}

Outcome literal(const Case& c) {
  return outcomeOf([&] {
    return assignIds(c.text, {c.targets, c.subroutines}, c.start, c.replaceSubroutines);
  });
}

Outcome onePass(const Case& c) {
  return outcomeOf([&] {
    return assignIdsOnePass(c.text, {c.targets, c.subroutines}, c.start, c.replaceSubroutines);
  });
}

// The product's marker and rewrite passes on UTF-16 text, with its plan:
// what the single pass leaves to them.
Outcome productPasses(const Case& c) {
  return outcomeOf([&]() -> AssignResult {
    auto plan = planIds(EventLists{c.targets, c.subroutines}, c.start, c.replaceSubroutines);
    if (!plan) return {.limitExceeded = true, .text = {}, .plan = {}};
    ScenarioText text = rewriteWrapped(wrapTargets(c.text, c.targets), *plan);
    return {.limitExceeded = false, .text = std::move(text), .plan = std::move(*plan)};
  });
}

// ASCII as it is, the marker characters by name, everything else as \uXXXX.
std::string shown(std::u16string_view text) {
  std::ostringstream out;
  out << '"';
  for (char16_t c : text) {
    if (c == u'■') {
      out << "<sq>";
    } else if (c == u'▲') {
      out << "<tri>";
    } else if (c == u'●') {
      out << "<dot>";
    } else if (c == u'\u0002') {
      out << "<ins>";
    } else if (c >= 0x20 && c < 0x7F) {
      out << static_cast<char>(c);
    } else {
      out << "\\u" << std::hex << static_cast<int>(c) << std::dec;
    }
  }
  out << '"';
  return out.str();
}

std::string shown(const Names& names) {
  std::ostringstream out;
  out << '{';
  for (std::size_t i = 0; i < names.size(); ++i) out << (i ? ", " : "") << shown(names[i]);
  out << '}';
  return out.str();
}

// Built with a stream: g++ 12 at -O3 warns falsely (-Wrestrict) on "..." + std::string.
std::string shown(const Case& c) {
  std::ostringstream out;
  out << "text " << shown(c.text) << ", targets " << shown(c.targets) << ", subroutines "
      << shown(c.subroutines) << ", start " << c.start
      << (c.replaceSubroutines ? ", subroutines renumbered" : ", subroutines kept");
  return out.str();
}

std::string shown(const Outcome& o) {
  std::ostringstream out;
  if (o.threw) {
    out << "failure " << shown(o.failure);
  } else if (o.limitExceeded) {
    out << "LimitExceeded";
  } else {
    out << "text " << shown(o.text) << ", plan";
    for (const auto& [oldName, newId] : o.plan)
      out << ' ' << shown(oldName) << "->" << shown(newId);
  }
  return out.str();
}

// Removes characters, names and start steps while the two still disagree.
Case shrink(Case c, const std::function<bool(const Case&)>& fails) {
  bool smaller = true;
  auto attempt = [&](const Case& candidate) {
    if (!fails(candidate)) return false;
    c = candidate;
    smaller = true;
    return true;
  };
  auto shrinkString = [&](auto select) {
    for (std::size_t i = 0; i < select(c).size(); ++i) {
      Case candidate = c;
      select(candidate).erase(i, 1);
      if (attempt(candidate)) --i;
    }
  };
  auto shrinkList = [&](auto select) {
    for (std::size_t i = 0; i < select(c).size(); ++i) {
      Case candidate = c;
      select(candidate).erase(select(candidate).begin() + static_cast<std::ptrdiff_t>(i));
      if (attempt(candidate)) --i;
    }
    for (std::size_t i = 0; i < select(c).size(); ++i) {
      shrinkString([&](Case& k) -> std::u16string& { return select(k)[i]; });
    }
  };
  while (smaller) {
    smaller = false;
    shrinkList([](Case& k) -> Names& { return k.targets; });
    shrinkList([](Case& k) -> Names& { return k.subroutines; });
    shrinkString([](Case& k) -> std::u16string& { return k.text; });
    if (c.replaceSubroutines) {
      Case candidate = c;
      candidate.replaceSubroutines = false;
      attempt(candidate);
    }
  }
  return c;
}

// The ways a case leaves the single pass.
enum class Detour {
  MarkerCharacterInTarget,
  TargetTwice,
  TargetInsideTarget,
  IdentifierInTarget,
  MarkerInText,
  TouchingSpans,
};

// Random cases from a tiny alphabet, so that names collide, nest, overlap
// themselves, touch and meet the marker's characters often.
class CaseGenerator {
 public:
  // scale multiplies the number of names and of pieces of text.
  explicit CaseGenerator(std::uint32_t seed, int scale = 1) : random_(seed), scale_(scale) {}

  Case next() { return chance(0.15) ? identifierTrap() : mixed(); }

  // A mixed case bent so that it leaves the single pass the given way.
  Case next(Detour detour) {
    Case c = detour == Detour::IdentifierInTarget ? identifierTrap() : mixed();
    if (c.targets.empty()) c.targets.push_back(word(3, 0.0) + u"A");
    switch (detour) {
      case Detour::MarkerCharacterInTarget: {
        // The end of a marker before a name and its start after it, or a name
        // around a whole marker: both match across the markers that wrap
        // other names.
        const std::u16string near = pick(c.targets);
        const std::u16string bent = chance(0.5)
                                        ? kM.substr(static_cast<std::size_t>(below(3))) + near +
                                              kM.substr(0, static_cast<std::size_t>(below(3)))
                                        : near + kM + pick(c.targets);
        insertTarget(c, bent);
        // Alone, the name it holds reaches both ends of the text.
        if (chance(0.2)) {
          c.text = near;
        } else {
          c.text += pick(c.targets) + pick(c.targets) + kM + bent;
        }
        break;
      }
      case Detour::TargetTwice: {
        std::u16string twice = pick(c.targets);
        if (twice.empty()) twice = u"A";
        insertTarget(c, twice);
        c.text += twice;
        break;
      }
      case Detour::TargetInsideTarget: {
        std::u16string inner = pick(c.targets);
        if (inner.empty()) inner = u"B";
        const std::u16string outer = chance(0.5) ? inner + letter(0.0) : letter(0.0) + inner;
        insertTarget(c, chance(0.5) ? outer : inner);
        insertTarget(c, outer);
        c.text += outer + inner + outer;
        break;
      }
      case Detour::IdentifierInTarget:
        break;
      case Detour::MarkerInText:
        for (int i = below(3) + 1; i > 0; --i) {
          const std::size_t at =
              static_cast<std::size_t>(below(static_cast<int>(c.text.size()) + 1));
          c.text.insert(at, chance(0.6) ? kM + pick(c.targets) + kM : kM);
        }
        break;
      case Detour::TouchingSpans:
        for (int i = below(3) + 1; i > 0; --i) c.text += pick(c.targets) + pick(c.targets);
        break;
    }
    return c;
  }

 private:
  Case mixed() {
    Case c;
    c.start = startNumber();
    c.replaceSubroutines = chance(0.3);
    const int targetCount = below(6 * scale_);
    for (int i = 0; i < targetCount; ++i) c.targets.push_back(name(c.start));
    const int subroutineCount = below(4);
    for (int i = 0; i < subroutineCount; ++i) c.subroutines.push_back(subroutineName(c.start));
    if (c.replaceSubroutines) {
      for (const auto& s : c.subroutines) insertTarget(c, s);
    }
    c.text = text(c);
    return c;
  }

  void insertTarget(Case& c, const std::u16string& target) {
    c.targets.insert(c.targets.begin() + below(static_cast<int>(c.targets.size()) + 1), target);
  }

  // Names a letter apart, and a target spelled as that letter, the
  // identifier of an earlier target and the letter again.
  Case identifierTrap() {
    Case c;
    c.start = startNumber();
    const char16_t gap = letter(0.0);
    for (int i = below(3) + 2; i > 0; --i) c.targets.push_back(word(2, 0.0));
    const int earlier = below(static_cast<int>(c.targets.size()));
    const std::u16string trap = gap + formatId(c.start + earlier) + gap;
    c.targets.insert(
        c.targets.begin() + earlier + 1 + below(static_cast<int>(c.targets.size()) - earlier),
        trap);
    for (int i = below(6) + 2; i > 0; --i) {
      c.text += pick(c.targets);
      c.text += gap;
    }
    return c;
  }

  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
  }

  int startNumber() {
    if (chance(0.3)) return 9990 + below(10);
    return below(20);
  }

  char16_t letter(double markerShare) {
    static const std::u16string kPlain = u"AB1 \u0001";
    static const std::u16string kMarkers = u"■▲●";
    if (chance(markerShare)) return kMarkers[static_cast<std::size_t>(below(3))];
    return kPlain[static_cast<std::size_t>(below(static_cast<int>(kPlain.size())))];
  }

  std::u16string word(int maxLength, double markerShare) {
    std::u16string result;
    const int length = below(maxLength + 1);
    for (int i = 0; i < length; ++i) result.push_back(letter(markerShare));
    return result;
  }

  // An identifier near the numbers this case hands out.
  std::u16string nearbyId(int start) { return formatId(std::max(0, start - 1 + below(6))); }

  std::u16string name(int start) {
    switch (below(9)) {
      case 0:
        return u"";
      case 1:
        return nearbyId(start);
      case 2:
        return letter(0.0) + nearbyId(start) + letter(0.0);
      case 3:
        return word(3, 0.3);
      case 4:
        // Around the length of an identifier, so that the rewrite grows and shrinks.
        return word(9, 0.0);
      default:
        return word(3, 0.02);
    }
  }

  std::u16string subroutineName(int start) { return chance(0.6) ? nearbyId(start) : name(start); }

  std::u16string text(const Case& c) {
    std::u16string result;
    const int pieces = below(10 * scale_);
    for (int i = 0; i < pieces; ++i) {
      const int kind = below(10);
      if (kind < 2 && !c.targets.empty()) {
        result += pick(c.targets);
      } else if (kind < 4 && !c.targets.empty()) {
        // Neighbours a letter apart, the shape around which a name can form anew.
        result += pick(c.targets) + letter(0.0) + pick(c.targets) + letter(0.0) + pick(c.targets);
      } else if (kind < 5 && !c.subroutines.empty()) {
        result += pick(c.subroutines);
      } else if (kind < 6) {
        result += nearbyId(c.start);
      } else if (kind < 7 && chance(0.2)) {
        result += kM;
      } else {
        result += word(3, 0.05);
      }
    }
    return result;
  }

  std::mt19937 random_;
  int scale_;
};

TEST(AssignOnePassDifferential, AgreesWithTheLiteralAlgorithmOnRandomCases) {
  constexpr int kCases = 40000;
  int singlePass = 0;
  for (std::uint32_t seed = 1; seed <= kCases; ++seed) {
    const Case c = CaseGenerator(seed).next();
    if (takesSinglePass(c.text, c.targets)) ++singlePass;
    if (literal(c) == onePass(c)) continue;
    const Case minimal = shrink(c, [](const Case& k) { return !(literal(k) == onePass(k)); });
    FAIL() << "seed " << seed << "\n  case:    " << shown(minimal)
           << "\n  literal: " << shown(literal(minimal))
           << "\n  one pass: " << shown(onePass(minimal));
  }
  // The comparison means little unless the single pass runs often enough.
  EXPECT_GT(singlePass, kCases / 5);
  EXPECT_LT(singlePass, kCases - kCases / 5);
}

// Each way of leaving the single pass, through the marker and rewrite passes
// that replace the literal algorithm there; larger cases give the buckets of
// the rewrite pass many gaps and names to keep apart.
struct DetourRow {
  const char* name;
  Detour detour;
  int scale;
  int cases;
};

const DetourRow kDetourRows[] = {
    {"MarkerCharacterInTarget", Detour::MarkerCharacterInTarget, 1, 6000},
    {"TargetTwice", Detour::TargetTwice, 1, 6000},
    {"TargetInsideTarget", Detour::TargetInsideTarget, 1, 6000},
    {"IdentifierInTarget", Detour::IdentifierInTarget, 1, 6000},
    {"MarkerInText", Detour::MarkerInText, 1, 6000},
    {"TouchingSpans", Detour::TouchingSpans, 1, 6000},
    {"LargeMarkerCharacterInTarget", Detour::MarkerCharacterInTarget, 8, 600},
    {"LargeTargetInsideTarget", Detour::TargetInsideTarget, 8, 600},
    {"LargeMarkerInText", Detour::MarkerInText, 8, 600},
    {"LargeTouchingSpans", Detour::TouchingSpans, 8, 600},
};

void PrintTo(const DetourRow& row, std::ostream* out) { *out << row.name; }

class AssignDetourTest : public ::testing::TestWithParam<DetourRow> {};

TEST_P(AssignDetourTest, AgreesWithTheLiteralAlgorithmOffTheSinglePass) {
  const DetourRow& row = GetParam();
  int offSinglePass = 0;
  for (std::uint32_t seed = 1; seed <= static_cast<std::uint32_t>(row.cases); ++seed) {
    const Case c = CaseGenerator(seed, row.scale).next(row.detour);
    if (!takesSinglePass(c.text, c.targets)) ++offSinglePass;
    if (literal(c) == productPasses(c)) continue;
    const Case minimal = shrink(c, [](const Case& k) { return !(literal(k) == productPasses(k)); });
    FAIL() << "seed " << seed << "\n  case:    " << shown(minimal)
           << "\n  literal: " << shown(literal(minimal))
           << "\n  passes:  " << shown(productPasses(minimal));
  }
  // The generator is worth little unless it really leaves the single pass.
  EXPECT_GT(offSinglePass, row.cases / 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, AssignDetourTest, ::testing::ValuesIn(kDetourRows), test::RowName());

// Each pass on its own against its replace-all form, on texts that the other
// pass would never hand it: markers unpaired, split or standing in a row. In
// these cases U+0002 stands for a marker still to be inserted.
constexpr char16_t kToInsert = u'\u0002';

ScenarioText literalMarkerPass(ScenarioText text, const Names& targets) {
  for (const std::u16string& target : targets) replaceAll(text, target, kM + target + kM);
  return text;
}

MarkedText markedOf(const std::u16string& text) {
  MarkedText marked;
  std::u16string own;
  for (char16_t c : text) {
    if (c == kToInsert) {
      marked.markersAt.push_back(static_cast<std::uint32_t>(own.size()));
    } else {
      own.push_back(c);
    }
  }
  marked.own(std::move(own));
  return marked;
}

std::u16string shownInsertions(const MarkedText& marked) {
  std::u16string text(marked.text);
  for (auto at = marked.markersAt.rbegin(); at != marked.markersAt.rend(); ++at) {
    text.insert(*at, 1, kToInsert);
  }
  return text;
}

std::vector<IdAssignment> planOf(const Case& c) {
  std::vector<IdAssignment> plan;
  for (std::size_t i = 0; i < c.targets.size(); ++i) {
    plan.push_back({c.targets[i], formatId(c.start % 9000 + static_cast<long long>(i))});
  }
  return plan;
}

ScenarioText literalRewritePass(ScenarioText text, const std::vector<IdAssignment>& plan) {
  for (const IdAssignment& a : plan) replaceAll(text, kM + a.oldName + kM, a.newId);
  return text;
}

// A case from any detour, its text marked (markers still to be inserted or
// already in it) and then knocked about.
Case roughCase(std::uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  Case c = CaseGenerator(seed, 1 + below(3)).next(static_cast<Detour>(below(6)));
  const MarkedText marked = wrapTargets(c.text, c.targets);
  c.text = below(2) == 0 ? shownInsertions(marked) : withMarkers(marked);
  const std::u16string toInsert(1, kToInsert);
  const std::u16string bits[] = {kM, kM + kM, u"■", u"▲", u"●", u"■▲", u"▲●", u"A", toInsert};
  for (int i = below(4); i > 0; --i) {
    const auto at = static_cast<std::size_t>(below(static_cast<int>(c.text.size()) + 1));
    if (below(3) == 0 && at < c.text.size()) {
      c.text.erase(at, 1);
    } else {
      c.text.insert(at, bits[below(9)]);
    }
  }
  return c;
}

TEST(AssignPassDifferential, MarkerPassAgreesWithReplaceAll) {
  auto differs = [](const Case& k) {
    return withMarkers(wrapTargets(k.text, k.targets)) != literalMarkerPass(k.text, k.targets);
  };
  for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
    Case c =
        CaseGenerator(seed, 1 + static_cast<int>(seed % 3)).next(static_cast<Detour>(seed % 6));
    if (seed % 2 == 0) c.text = withMarkers(markedOf(roughCase(seed).text));
    if (!differs(c)) continue;
    const Case minimal = shrink(c, differs);
    FAIL() << "seed " << seed << "\n  case:    " << shown(minimal)
           << "\n  literal: " << shown(literalMarkerPass(minimal.text, minimal.targets))
           << "\n  pass:    " << shown(withMarkers(wrapTargets(minimal.text, minimal.targets)));
  }
}

TEST(AssignPassDifferential, RewritePassAgreesWithReplaceAll) {
  auto literalOf = [](const Case& k) {
    return literalRewritePass(withMarkers(markedOf(k.text)), planOf(k));
  };
  auto passOf = [](const Case& k) { return rewriteWrapped(markedOf(k.text), planOf(k)); };
  auto differs = [&](const Case& k) { return passOf(k) != literalOf(k); };
  for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
    const Case c = roughCase(seed);
    if (!differs(c)) continue;
    const Case minimal = shrink(c, differs);
    FAIL() << "seed " << seed << "\n  case:    " << shown(minimal)
           << "\n  literal: " << shown(literalOf(minimal))
           << "\n  pass:    " << shown(passOf(minimal));
  }
}

// The cases the renumbering's description works through, and the traps of the
// single pass, each through the one-pass assignment and the literal one.
struct KnownRow {
  const char* name;
  Case input;
  std::u16string expected;  // empty with limit set: LimitExceeded
  bool limit = false;
};

const KnownRow kKnownRows[] = {
    {"FromZero", {u"A B", {u"A", u"B"}, {}, 0, false}, u"CE_0000 CE_0001"},
    {"SkipsKeptSubroutineIds",
     {u"E1 E2 CE_0001 CE_0002", {u"E1", u"E2"}, {u"CE_0001", u"CE_0002"}, 1, false},
     u"CE_0003 CE_0004 CE_0001 CE_0002"},
    {"NoSkipWithTheFlag",
     {u"E1 CE_0001 E2 CE_0002",
      {u"E1", u"CE_0001", u"E2", u"CE_0002"},
      {u"CE_0001", u"CE_0002"},
      1,
      true},
     u"CE_0001 CE_0002 CE_0003 CE_0004"},
    {"LimitWithTwoTargets", {u"A B", {u"A", u"B"}, {}, 9999, false}, u"", true},
    {"LimitPushedBySubroutine", {u"A", {u"A"}, {u"CE_9999"}, 9999, false}, u"", true},
    {"RenamingInACircle",
     {u"CE_0002 CE_0001", {u"CE_0002", u"CE_0001"}, {}, 1, false},
     u"CE_0001 CE_0002"},
    {"ShortNameFirst", {u"E1 E10", {u"E1", u"E10"}, {}, 1, false}, u"CE_0001 CE_00010"},
    {"LongNameFirst",
     {u"E1 E10", {u"E10", u"E1"}, {}, 1, false},
     u"CE_0002 " + kM + u"CE_00020" + kM},
    {"NameListedTwice", {u"A", {u"A", u"A"}, {}, 1, false}, kM + u"CE_0001" + kM},
    {"NoTargets", {u"A B", {}, {u"S"}, 5, false}, u"A B"},
    {"EmptyTargetSpendsANumber", {u"A B", {u"", u"A", u"B"}, {}, 0, false}, u"CE_0001 CE_0002"},
    {"SelfOverlappingName", {u"AAAAA", {u"AA"}, {}, 0, false}, u"CE_0000CE_0000A"},
    {"EarlierTargetWinsAnOverlap", {u"ABC", {u"BC", u"AB"}, {}, 0, false}, u"ACE_0000"},
    // Touching spans: the markers between them read as a wrapped empty name.
    {"TouchingSpansAndAnEmptyName",
     {u"AB", {u"", u"A", u"B"}, {}, 0, false},
     kM + u"ACE_0000B" + kM},
    // Between the wrapped P's, x, the new CE_0001 and x read as a wrapped name.
    {"IdentifierInsideAName",
     {u"PxQxP", {u"Q", u"xCE_0001x", u"P"}, {}, 1, false},
     kM + u"PCE_0002P" + kM},
    // The tail of B's opening marker and B read as the second name.
    {"MarkerCharacterAcrossInsertedMarkers",
     {u"AB", {u"A", u"●B"}, {}, 1, false},
     u"■▲●A■▲CE_0002"},
    // Around the whole text: the end of A's opening marker, A and the start
    // of its closing one.
    {"MarkerCharactersAroundAShortText", {u"A", {u"A", u"●A■"}, {}, 0, false}, u"■▲CE_0001▲●"},
    {"WholeMarkerInAName", {u"A■▲●B", {u"A■▲●B"}, {}, 0, false}, u"CE_0000"},
    // The scenario's own markers around nothing read as the empty name wrapped.
    {"MarkersInTextAndAnEmptyName", {u"■▲●■▲●A", {u"", u"A"}, {}, 0, false}, u"CE_0000CE_0001"},
    // A is wrapped inside the wrapped AB too, so AB's wrapped form is gone.
    {"NameInsideAnEarlierName",
     {u"ABA", {u"AB", u"A"}, {}, 1, false},
     kM + u"CE_0002B" + kM + u"CE_0002"},
};

void PrintTo(const KnownRow& row, std::ostream* out) { *out << row.name; }

class AssignOnePassKnownTest : public ::testing::TestWithParam<KnownRow> {};

TEST_P(AssignOnePassKnownTest, BothAlgorithmsGiveTheKnownResult) {
  const KnownRow& row = GetParam();
  const Outcome expected = literal(row.input);
  EXPECT_EQ(expected.limitExceeded, row.limit);
  if (!row.limit) {
    EXPECT_EQ(shown(expected.text), shown(row.expected));
  }
  EXPECT_EQ(shown(onePass(row.input)), shown(expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, AssignOnePassKnownTest, ::testing::ValuesIn(kKnownRows),
                         test::RowName());

// Names that share a prefix and part at one character many ways give trie
// nodes with many children, which are looked up by a binary search.
TEST(AssignOnePassBranching, ManyNamesPartingAtOneCharacterAgree) {
  Case c;
  const std::u16string parts = u"0123456789abcdefghijklmnopqrstuvwxyz";
  for (char16_t part : parts) c.targets.push_back(std::u16string(u"EV_") + part + u"Z");
  for (std::size_t i = 0; i < parts.size(); i += 3)
    c.text += c.targets[parts.size() - 1 - i] + u" ";
  c.text += u"EV_ EV_Z EV_0 EV_00Z";
  ASSERT_TRUE(takesSinglePass(c.text, c.targets));
  const Outcome expected = literal(c);
  EXPECT_EQ(shown(onePass(c)), shown(expected));
  for (std::size_t i = 0; i < c.targets.size(); i += 3) {
    EXPECT_NE(expected.text.find(formatId(static_cast<long long>(c.targets.size() - 1 - i))),
              std::u16string::npos);
  }
  c.subroutines.push_back(u"xEV_qZx");
  EXPECT_EQ(
      shown(*test::nameConflictWithBytes(c.text + u"xEV_qZx", {c.targets, c.subroutines}, false)),
      shown(*quadraticNameConflict(c.text + u"xEV_qZx", {c.targets, c.subroutines}, false)));
}

TEST(AssignOnePassCounter, OverflowingSixteenBitsFailsAlike) {
  Case c{u"A", {u"A"}, {}, 9999, false};
  for (int n = 9999; n <= 32767; ++n) c.subroutines.push_back(formatId(n));
  const Outcome expected = literal(c);
  ASSERT_TRUE(expected.threw);
  EXPECT_EQ(onePass(c), expected);
}

TEST(NameConflictDifferential, AgreesWithTheQuadraticCheckOnRandomCases) {
  constexpr int kCases = 20000;
  int conflicts = 0;
  for (std::uint32_t seed = 1; seed <= kCases; ++seed) {
    std::mt19937 random(seed);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto word = [&](int maxLength) {
      std::u16string result;
      for (int i = below(maxLength + 1); i > 0; --i) result.push_back(u"AB1"[below(3)]);
      return result;
    };
    Case c;
    for (int i = below(6); i > 0; --i) c.targets.push_back(word(4));
    for (int i = below(4); i > 0; --i) c.subroutines.push_back(word(4));
    c.text = word(12);
    c.replaceSubroutines = below(2) == 1;
    const EventLists lists{c.targets, c.subroutines};
    const auto expected = quadraticNameConflict(c.text, lists, c.replaceSubroutines);
    if (expected) ++conflicts;
    const auto actual = test::nameConflictWithBytes(c.text, lists, c.replaceSubroutines);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "seed " << seed << ": " << shown(c);
    if (expected) {
      ASSERT_EQ(shown(*actual), shown(*expected)) << "seed " << seed << ": " << shown(c);
    }
  }
  EXPECT_GT(conflicts, kCases / 10);
  EXPECT_LT(conflicts, kCases - kCases / 10);
}

}  // namespace
}  // namespace rumitaku

// rumitaku-gen-scenario [--kind varied|chain|one-line] [--events N] [--subroutines N]
//   [--body-repeat N] [--padding-lines N] [--padding-length N] [--fall-back KIND] FILE
// writes a synthetic scenario in code page 932 with CR LF line ends.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "renumber/scenario_file.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/scenario_generator.h"

namespace {

using rumitaku::test::FallBack;
using rumitaku::test::nameOf;
using rumitaku::test::ScenarioKind;
using rumitaku::test::ScenarioOptions;

constexpr const char* kUsage =
    "usage: rumitaku-gen-scenario [--kind varied|chain|one-line] [--events N]\n"
    "         [--subroutines N] [--body-repeat N] [--padding-lines N] [--padding-length N]\n"
    "         [--fall-back none|marker-in-text|marker-character-in-name|identifier-in-name|\n"
    "                      touching-names] FILE\n";

// The whole text has to be one number: 12x stops at the x and fails the end check, and a value too
// large for the type gives an error. For an int, -1 parses and only the last comparison refuses
// it, by which time it is already stored, so the value must not be used after a false.
template <typename Number>
bool readNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool readKind(std::string_view text, ScenarioKind& kind) {
  constexpr std::pair<std::string_view, ScenarioKind> kKinds[] = {
      {"varied", ScenarioKind::Varied},
      {"chain", ScenarioKind::Chain},
      {"one-line", ScenarioKind::OneLine},
  };
  for (const auto& [name, value] : kKinds) {
    if (text == name) {
      kind = value;
      return true;
    }
  }
  return false;
}

// Compares with nameOf instead of holding spellings of its own, so the option and the library
// cannot drift apart. A new kind has to be added to this list and to the usage text.
bool readFallBack(std::string_view text, FallBack& kind) {
  for (const FallBack candidate :
       {FallBack::None, FallBack::MarkerInText, FallBack::MarkerCharacterInName,
        FallBack::IdentifierInName, FallBack::TouchingNames}) {
    if (text == nameOf(candidate)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}

// Each option with the value it takes; a new option is one more row.
struct Flag {
  std::string_view name;
  std::function<bool(std::string_view, ScenarioOptions&)> read;
};

// The functions write straight into the options, so when an option is given twice the later value
// stands.
const Flag kFlags[] = {
    {"--kind", [](std::string_view v, ScenarioOptions& o) { return readKind(v, o.kind); }},
    {"--events", [](std::string_view v, ScenarioOptions& o) { return readNumber(v, o.events); }},
    {"--subroutines",
     [](std::string_view v, ScenarioOptions& o) { return readNumber(v, o.subroutines); }},
    {"--body-repeat",
     [](std::string_view v, ScenarioOptions& o) { return readNumber(v, o.bodyRepeat); }},
    {"--padding-lines",
     [](std::string_view v, ScenarioOptions& o) { return readNumber(v, o.paddingLines); }},
    {"--padding-length",
     [](std::string_view v, ScenarioOptions& o) { return readNumber(v, o.paddingLength); }},
    {"--fall-back",
     [](std::string_view v, ScenarioOptions& o) { return readFallBack(v, o.fallBack); }},
};

const Flag* findFlag(std::string_view name) {
  for (const Flag& flag : kFlags) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

// Options as flag and value pairs, then the file; false for anything else.
bool readArguments(std::span<char*> args, ScenarioOptions& options) {
  // Pairs plus one file make an odd count. An empty list has an even count and returns before
  // back() is called, which needs at least one element. In "--events 5 --kind" the count is odd,
  // but the last argument looks like an option and is refused as a file name.
  if (args.size() % 2 != 1 || std::string_view(args.back()).starts_with("--")) return false;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const Flag* flag = findFlag(args[i]);
    if (flag == nullptr || !flag->read(args[i + 1], options)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ScenarioOptions options;
  // Skips the program name. Without the check, an argc of 0 would turn -1 into a huge length.
  const std::span<char*> args(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  if (!readArguments(args, options)) {
    std::fputs(kUsage, stderr);
    // Wrong arguments end with 64 before the file is touched, while a failure to generate or write
    // ends with 2. The generator's tests tell the two apart by these codes.
    return 64;
  }
  try {
    rumitaku::writeScenarioTextInPlace(std::filesystem::path(args.back()),
                                       rumitaku::test::generateScenario(options));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rumitaku-gen-scenario: %s\n", error.what());
    return 2;
  }
  return 0;
}

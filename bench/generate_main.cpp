// rumitaku-gen-scenario EVENTS [BODY_REPEAT [SUBROUTINES [FALLBACK]]] FILE:
// writes a synthetic scenario in code page 932 with CR LF line ends; FALLBACK
// names a kind on which the single-pass assignment does not apply.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "bench/scenario_generator.h"
#include "renumber/scenario_file.h"

namespace {

bool readNumber(std::string_view text, int& value) {
  // from_chars stops at the first character that is no digit, so the end must be compared too:
  // "12x" is refused although 12 was parsed. Empty text and numbers too large for int come back as
  // errors, and a parsed minus sign fails the last test.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool readFallBack(std::string_view text, rumitaku::bench::FallBack& kind) {
  // None is compared on its own because kFallBackKinds leaves it out. An unknown name leaves kind
  // unchanged.
  if (text == rumitaku::bench::nameOf(rumitaku::bench::FallBack::None)) {
    kind = rumitaku::bench::FallBack::None;
    return true;
  }
  for (const auto candidate : rumitaku::bench::kFallBackKinds) {
    if (text == rumitaku::bench::nameOf(candidate)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  rumitaku::bench::ScenarioShape shape;
  // argc counts the program name and FILE, so each optional argument is read only when one more
  // follows it. With argc 4, argv[2] is BODY_REPEAT and argv[3] the file; with argc 3, argv[2] is
  // already the file and is not parsed as a number.
  const bool ok = argc >= 3 && argc <= 6 && readNumber(argv[1], shape.events) &&
                  (argc < 4 || readNumber(argv[2], shape.bodyRepeat)) &&
                  (argc < 5 || readNumber(argv[3], shape.subroutines)) &&
                  (argc < 6 || readFallBack(argv[4], shape.fallBack));
  if (!ok) {
    std::fputs(
        "usage: rumitaku-gen-scenario EVENTS [BODY_REPEAT [SUBROUTINES [FALLBACK]]] FILE\n"
        "FALLBACK: none, marker-in-text, marker-character-in-name, identifier-in-name,\n"
        "          touching-names\n",
        stderr);
    return 64;
  }
  try {
    rumitaku::writeScenarioText(std::filesystem::path(argv[argc - 1]),
                                rumitaku::bench::generateScenario(shape));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rumitaku-gen-scenario: %s\n", error.what());
    return 2;
  }
  return 0;
}

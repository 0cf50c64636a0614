#include "cli/options.h"

#include <algorithm>
#include <optional>

#include "cli/console.h"
#include "renumber/messages.h"
#include "renumber/numbering.h"

namespace rumitaku::cli {
namespace {

// Compares in the native encoding, so an argument that cannot be converted to UTF-16 is still
// compared without an exception.
bool is(const std::filesystem::path& arg, const char* flag) {
  return arg.native() == std::filesystem::path(flag).native();
}

std::optional<std::u16string> asText(const std::filesystem::path& arg) {
  try {
    return arg.u16string();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

UsageError usage(std::u16string reason) { return {std::move(reason)}; }

// Decimal digits only, so that a typo in a script is refused instead of read
// as some other number; leading zeros are allowed (0012 is 12).
std::optional<int> strictStartNumber(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Checked after each digit, so a long row of digits is refused before value can overflow. 0012
    // passes through 0, 0, 1 and 12.
    if (value > kMaxId) return std::nullopt;
  }
  return value;
}

// text is the value as typed (none when it is no text), shown as names are shown.
std::optional<UsageError> setStart(ConsoleOptions& options,
                                   const std::optional<std::u16string>& text,
                                   std::u16string_view shown) {
  const auto value = text ? strictStartNumber(*text) : std::nullopt;
  if (!value) {
    return usage(u"--start の値「" + std::u16string(shown) +
                 u"」は使えません。開始番号は0から9999までの数字だけで指定してください。");
  }
  options.startNumber = *value;
  return std::nullopt;
}

// The options that only switch something on; false for any other argument.
struct Switches {
  bool includeSubroutines = false;
  bool dryRun = false;
  bool check = false;
};

bool setSwitch(Switches& switches, const std::filesystem::path& arg) {
  bool* const flag = is(arg, "--include-subroutines") ? &switches.includeSubroutines
                     : is(arg, "--dry-run")           ? &switches.dryRun
                     : is(arg, "--check")             ? &switches.check
                                                      : nullptr;
  if (flag != nullptr) *flag = true;
  return flag != nullptr;
}

// What the inputs and options cannot be together.
std::optional<UsageError> refusedTogether(const RunInputs& run, const Switches& switches) {
  if (run.inputs.empty()) return usage(u"シナリオファイルかフォルダーを指定してください。");
  if (run.inputs.size() > 1 && std::ranges::count(run.inputs, kStandardStreams) > 0) {
    return usage(u"標準入力（-）は、ほかのファイルやフォルダーと一緒には指定できません。");
  }
  if (switches.dryRun && switches.check) {
    return usage(u"--dry-run と --check は一緒には指定できません。");
  }
  return std::nullopt;
}

Destination destinationFor(const RunInputs& run, const Switches& switches) {
  if (switches.dryRun) return PlanOnly{};
  if (switches.check) return CheckOnly{};
  if (run.inputs.front() != kStandardStreams) return NewFileBeside{};
  return ToSink{[](std::string_view bytes) { writeBytes(ConsoleStream::Out, bytes); }};
}

}  // namespace

Command parseCommandLine(const std::vector<std::filesystem::path>& args) {
  RunInputs run;
  Switches switches;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::filesystem::path& arg = args[i];
    // Whatever its bytes: one that is not UTF-8 is an option all the same, shown as names are.
    const std::filesystem::path::string_type& native = arg.native();
    const bool looksLikeOption = !optionsEnded && native.size() > 1 && native[0] == '-';
    const std::optional<std::u16string> text = asText(arg);
    const std::u16string shown = displayPath(arg);
    std::optional<UsageError> error;
    if (!looksLikeOption) {
      run.inputs.push_back(arg);
    } else if (is(arg, "--")) {
      optionsEnded = true;
    } else if (is(arg, "--help") || is(arg, "-h")) {
      return ShowHelp{};
    } else if (is(arg, "--version")) {
      return ShowVersion{};
    } else if (setSwitch(switches, arg)) {
      continue;  // switched on
    } else if (is(arg, "--start")) {
      if (i + 1 == args.size()) {
        return usage(u"--start のあとに開始番号（0から9999）を指定してください。");
      }
      ++i;
      error = setStart(run.options, asText(args[i]), displayPath(args[i]));
    } else if (shown.starts_with(u"--start=")) {
      // The prefix is ASCII, which neither the text nor the shown name changes.
      const std::optional<std::u16string> value =
          text ? std::optional(text->substr(8)) : std::nullopt;
      error = setStart(run.options, value, std::u16string_view(shown).substr(8));
    } else {
      return usage(u"不明なオプションです: " + shown);
    }
    if (error) return *error;
  }
  if (auto error = refusedTogether(run, switches)) return *error;
  run.options.includeSubroutines = switches.includeSubroutines;
  run.options.destination = destinationFor(run, switches);
  return run;
}

}  // namespace rumitaku::cli

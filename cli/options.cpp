#include "cli/options.h"

#include <optional>

namespace rumitaku::cli {
namespace {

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

}  // namespace

Command parseCommandLine(const std::vector<std::filesystem::path>& args) {
  RenumberRequest request;
  request.startNumberText = u"0000";
  std::vector<std::filesystem::path> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::filesystem::path& arg = args[i];
    const auto text = asText(arg);
    const bool looksLikeOption = !optionsEnded && text && text->starts_with(u"-") && *text != u"-";
    if (!looksLikeOption) {
      files.push_back(arg);
    } else if (is(arg, "--")) {
      optionsEnded = true;
    } else if (is(arg, "--help") || is(arg, "-h")) {
      return ShowHelp{};
    } else if (is(arg, "--version")) {
      return ShowVersion{};
    } else if (is(arg, "--include-subroutines")) {
      request.replaceSubroutines = true;
    } else if (is(arg, "--dry-run")) {
      request.dryRun = true;
    } else if (is(arg, "--start")) {
      if (i + 1 == args.size()) return usage(u"--start のあとに開始番号を指定してください。");
      const auto value = asText(args[++i]);
      if (!value) return usage(u"--start の開始番号を文字として読み取れません。");
      request.startNumberText = *value;
    } else if (text->starts_with(u"--start=")) {
      request.startNumberText = text->substr(8);
    } else {
      return usage(u"不明なオプションです: " + *text);
    }
  }
  if (files.empty()) return usage(u"シナリオファイルを1つ指定してください。");
  if (files.size() > 1) return usage(u"シナリオファイルは1つだけ指定してください。");
  request.scenarioPath = files.front();
  return request;
}

}  // namespace rumitaku::cli

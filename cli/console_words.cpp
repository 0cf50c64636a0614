#include "cli/console_words.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "cli/cli.h"
#include "renumber/messages.h"

namespace rumitaku::cli {
namespace {

// The pieces one after the other. (Built by appending: GCC 12 warns falsely on
// a literal added in front of a temporary string.)
std::u16string joined(std::initializer_list<std::u16string_view> pieces) {
  std::u16string text;
  for (std::u16string_view piece : pieces) text += piece;
  return text;
}

std::u16string shown(const std::filesystem::path& path) {
  return joined({u"「", displayPath(path), u"」"});
}

// One overload per kind, for std::visit.
struct Words {
  std::u16string operator()(const FileProblem& problem) const {
    return rumitaku::describe(problem);
  }
  std::u16string operator()(const FolderWithoutScenarios& problem) const {
    return joined(
        {u"フォルダー", shown(problem.folder), u"にシナリオファイル（.snr）がありません。"});
  }
  std::u16string operator()(const InputClash& problem) const { return rumitaku::describe(problem); }
};

}  // namespace

std::u16string describe(const ConsoleProblem& problem) { return std::visit(Words{}, problem); }

std::u16string streamFailure(const FileProblem& problem) {
  return joined({u"rumitaku-cli: ", rumitaku::describe(problem)});
}

std::u16string wouldChangeLine(std::u16string_view shownScenario) {
  return joined({shownScenario, u": 振り直すと内容が変わります。"});
}

std::u16string summaryOf(const Tally& tally) {
  return severalFilesSummary(tally.runs, tally.written, tally.warned, tally.failed);
}

}  // namespace rumitaku::cli

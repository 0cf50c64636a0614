#include "cli/cli.h"

#include <string>

#include "cli/console.h"
#include "cli/console_notifier.h"
#include "cli/options.h"
#include "renumber/run.h"

namespace rumitaku::cli {
namespace {

constexpr std::u16string_view kHelp =
    u"シナリオの条件イベントIDを CE_0000 から CE_9999 の番号に整列させ、\n"
    u"元のファイルの隣に「…_rnm.snr」として書き出します。元のファイルは変更しません。\n"
    u"\n"
    u"  --start 番号             開始番号（0〜9999、既定は 0000）\n"
    u"  --include-subroutines    サブルーチンも置き換える\n"
    u"  --dry-run                ファイルを書かずに、古い名前と新しいIDをタブ区切りで表示する\n"
    u"  --help                   この説明を表示する\n"
    u"  --version                版を表示する\n"
    u"\n"
    u"終了コード: 0 成功、1 警告（入力の誤り、番号の上限、名前の重なり）、2 想定外エラー、64 "
    u"使い方の誤り";

int exitCodeFor(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Succeeded:
      return kExitSuccess;
    case RunOutcome::Rejected:
      return kExitWarning;
    case RunOutcome::Failed:
      return kExitFailure;
  }
  return kExitFailure;
}

std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

int runCli(const std::vector<std::filesystem::path>& args) {
  const Command command = parseCommandLine(args);
  if (std::holds_alternative<ShowHelp>(command)) {
    writeLine(ConsoleStream::Out, std::u16string(kUsage) + u"\n\n" + std::u16string(kHelp));
    return kExitSuccess;
  }
  if (std::holds_alternative<ShowVersion>(command)) {
    writeLine(ConsoleStream::Out, u"rumitaku-cli " + ascii(RUMITAKU_VERSION));
    return kExitSuccess;
  }
  if (const auto* error = std::get_if<UsageError>(&command)) {
    writeLine(ConsoleStream::Err, error->reason);
    writeLine(ConsoleStream::Err, kUsage);
    return kExitUsage;
  }
  ConsoleNotifier notifier;
  return exitCodeFor(runRenumber(std::get<RenumberRequest>(command), notifier));
}

}  // namespace rumitaku::cli

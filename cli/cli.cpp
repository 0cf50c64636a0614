#include "cli/cli.h"

#include <algorithm>
#include <string>

#include "cli/console.h"
#include "cli/console_notifier.h"
#include "cli/inputs.h"
#include "cli/options.h"
#include "renumber/messages.h"
#include "renumber/run.h"

namespace rumitaku::cli {
namespace {

constexpr std::u16string_view kHelp =
    u"ヨルマキのシナリオ（.snr、シフトJIS）の条件イベントIDを、ファイル内の順に CE_0000〜CE_9999 "
    u"へ振り直します。\n"
    u"新しいファイルは元のファイルと同じフォルダーに書き出します。名前は元のファイル名の最後の4文字"
    u"を\n"
    u"「_rnm.snr」に置き換えたものです（a.snr → a_rnm.snr、b.txt → b_rnm.snr）。"
    u"元のファイルは変更しません。\n"
    u"\n"
    u"ファイルはいくつでも指定でき、同じオプションで1つずつ順に処理します。フォルダーを指定すると、"
    u"\n"
    u"その中（サブフォルダーは含みません）の *.snr を名前順に処理します。以前の出力 *_rnm.snr "
    u"は除きます\n"
    u"（ファイルとして名前を挙げたものは、そのまま処理します）。\n"
    u"\n"
    u"  --start 番号, --start=番号\n"
    u"                         開始番号。0から9999までの数字だけで指定します（0012 は 12）。既定は "
    u"0000\n"
    u"  --include-subroutines  サブルーチンも振り直す\n"
    u"  --dry-run              ファイルを書かずに、古い名前と新しいIDをタブ区切りで表示する"
    u"（件数は標準エラー出力へ）\n"
    u"  --help                 この説明を表示する\n"
    u"  --version              版を表示する\n"
    u"\n"
    u"終了コード（複数のファイルでは、いちばん重いもの）:\n"
    u"  0   成功\n"
    u"  1   "
    u"警告（開始番号が範囲外、ファイルがない、番号が9999を超える、名前が重なって置き換えられない）"
    u"\n"
    u"  2   "
    u"エラー（シフトJISとして読めない、書き出せない、フォルダーを読めない、結果を表示できない "
    u"など）\n"
    u"  64  使い方の誤り（不明なオプション、--start の値の誤り、ファイルの指定がない）";

constexpr std::u16string_view kStdoutFailedHead =
    u"rumitaku-cli: 結果を標準出力に書き出せませんでした（";
constexpr std::u16string_view kStdoutFailedTail = u"）。";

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

int runOne(const Job& job, const RenumberRequest& options, bool named) {
  if (!job.folderProblem.empty()) {
    writeLine(ConsoleStream::Err, job.folderProblem);
    return job.problemIsFailure ? kExitFailure : kExitWarning;
  }
  RenumberRequest request = options;
  request.scenarioPath = job.scenario;
  ConsoleNotifier notifier(named ? displayPath(job.scenario) : std::u16string(), options.dryRun);
  return exitCodeFor(runRenumber(request, notifier));
}

// One result per scenario; one's warning or failure does not stop the rest.
int runAll(const RunInputs& run) {
  const std::vector<Job> jobs = jobsFor(run.inputs);
  const bool named = jobs.size() > 1 || jobs.front().fromFolder;
  int status = kExitSuccess;
  for (const Job& job : jobs) status = std::max(status, runOne(job, run.options, named));
  return status;
}

// What had to be shown and could not be is an error, whatever the runs did.
int withStdoutChecked(int status) {
  const std::u16string failure = stdoutFailure();
  if (failure.empty()) return status;
  writeLine(ConsoleStream::Err,
            std::u16string(kStdoutFailedHead) + failure + std::u16string(kStdoutFailedTail));
  return std::max(status, kExitFailure);
}

int runCommand(const Command& command) {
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
  return runAll(std::get<RunInputs>(command));
}

}  // namespace

int runCli(const std::vector<std::filesystem::path>& args) {
  return withStdoutChecked(runCommand(parseCommandLine(args)));
}

}  // namespace rumitaku::cli

#include <windows.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/console_words.h"
#include "renumber/platform/platform.h"

namespace {

bool isConsole(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

// A scenario dropped onto the program gets a console of its own, which closes
// with the program: keep it open until the user has read the outcome, which
// for several files ends in their count, since the first results have scrolled
// away. Output or input sent elsewhere means a script is running it, which
// must not wait; nor does a console that was there before (cmd.exe) get the count.
void holdConsoleMadeForUs(const rumitaku::cli::Tally& tally) {
  DWORD processes[2];
  if (::GetConsoleProcessList(processes, 2) != 1) return;  // cmd.exe or no console at all
  if (!isConsole(STD_OUTPUT_HANDLE) || !isConsole(STD_INPUT_HANDLE)) return;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (tally.runs > 1) {
    rumitaku::cli::writeLine(rumitaku::cli::ConsoleStream::Out, rumitaku::cli::summaryOf(tally));
  }
  rumitaku::cli::writeLine(rumitaku::cli::ConsoleStream::Out, u"Enter キーを押すと閉じます。");
  wchar_t buffer[16];
  DWORD got = 0;
  ::ReadConsoleW(input, buffer, 16, &got, nullptr);
}

// A double-click starts the console tool with nothing to do: say how it is used.
constexpr std::u16string_view kStartedAlone =
    u"シナリオファイル（.snr）をこのプログラムのアイコンにドロップしてください。"
    u"ウィンドウで使うときは rumitaku.exe を開いてください。";

}  // namespace

// wmain receives the command line as UTF-16, so a Japanese file name typed in
// cmd.exe or dropped onto the program arrives intact, whatever the code page.
int wmain(int argc, wchar_t** argv) {
  rumitaku::platform::endRunOnConsoleInterrupt();
  std::vector<std::filesystem::path> args(argv + 1, argv + argc);
  if (args.empty()) rumitaku::cli::writeLine(rumitaku::cli::ConsoleStream::Err, kStartedAlone);
  rumitaku::cli::Tally tally;
  const int status =
      rumitaku::cli::runCli(args, tally, rumitaku::cli::AfterTheCommand::ProcessEnds);
  holdConsoleMadeForUs(tally);
  return status;
}

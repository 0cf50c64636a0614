#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"

namespace {

// A descriptor 0-2 closed by whoever started the program is opened on the null
// device before anything else, so that no scenario or temporary file takes its
// number and receives the console's lines. A closed stdout or stderr is still
// remembered as closed: what must be shown there has not been shown.
void openClosedStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened != descriptor) _exit(rumitaku::cli::kExitFailure);  // cannot be made safe
    if (descriptor == 0) rumitaku::cli::markInputClosedAtStart();
    if (descriptor == 1) rumitaku::cli::markClosedAtStart(rumitaku::cli::ConsoleStream::Out);
    if (descriptor == 2) rumitaku::cli::markClosedAtStart(rumitaku::cli::ConsoleStream::Err);
  }
}

}  // namespace

int main(int argc, char** argv) {
  openClosedStandardDescriptors();
  std::vector<std::filesystem::path> args(argv + 1, argv + argc);
  return rumitaku::cli::runCli(args, rumitaku::cli::AfterTheCommand::ProcessEnds);
}

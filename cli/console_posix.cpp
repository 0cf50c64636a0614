#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "cli/console.h"
#include "cli/utf8.h"
#include "renumber/messages.h"

namespace rumitaku::cli {
namespace {

bool closedAtStart[2] = {false, false};
std::u16string firstStdoutFailure;

int descriptorOf(ConsoleStream stream) {
  return stream == ConsoleStream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

std::u16string describeErrno(int error) {
  switch (error) {
    case EBADF:
      return std::u16string(kStdoutClosed);
    case ENOSPC:
      return std::u16string(kReasonDiskFull);
    case EIO:
      return std::u16string(kReasonIoError);
    default:
      return systemErrorReason(error);
  }
}

// As the standard tools do: the reader has gone, so the program ends by the
// signal meant for it, quietly, even when it was started with SIGPIPE ignored.
[[noreturn]] void endByBrokenPipe() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  std::raise(SIGPIPE);
  _exit(2);  // not reached
}

// 0, or the errno of the write that failed.
int writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

bool writeLine(ConsoleStream stream, std::u16string_view text) {
  const auto which = static_cast<std::size_t>(stream);
  const int error =
      closedAtStart[which] ? EBADF : writeAll(descriptorOf(stream), toUtf8(text) + "\n");
  if (error == EPIPE) endByBrokenPipe();
  if (error != 0 && stream == ConsoleStream::Out && firstStdoutFailure.empty()) {
    firstStdoutFailure = describeErrno(error);
  }
  return error == 0;
}

std::u16string stdoutFailure() { return firstStdoutFailure; }

void markClosedAtStart(ConsoleStream stream) {
  closedAtStart[static_cast<std::size_t>(stream)] = true;
}

}  // namespace rumitaku::cli

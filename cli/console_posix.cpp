#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "cli/console_system.h"
#include "cli/utf8.h"
#include "renumber/messages.h"
#include "renumber/platform/platform.h"

namespace rumitaku::cli::system {
namespace {

int descriptorOf(ConsoleStream stream) {
  return stream == ConsoleStream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

// As the standard tools do: the reader has gone, so the program ends by the
// signal meant for it, quietly, even when it was started with SIGPIPE ignored.
[[noreturn]] void endByBrokenPipe() {
  platform::removeTemporariesBeforeEnding();  // of the runs going on beside this one
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  std::raise(SIGPIPE);
  _exit(2);  // not reached
}

}  // namespace

unsigned long writeRaw(ConsoleStream stream, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptorOf(stream), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) endByBrokenPipe();
    // A write of 0 bytes sets no errno; EIO stands in, so the loop cannot spin and the caller does
    // not read 0 as success.
    if (written <= 0) return written < 0 ? static_cast<unsigned long>(errno) : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

unsigned long writeText(ConsoleStream stream, std::u16string_view line) {
  return writeRaw(stream, toUtf8(line) + "\n");
}

InputRead readInput(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return {.got = static_cast<std::size_t>(got), .error = 0};
    if (errno != EINTR) return {.got = 0, .error = static_cast<unsigned long>(errno)};
  }
}

std::optional<std::size_t> inputLeft() {
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
  if (at < 0 || at > status.st_size) return std::nullopt;
  return static_cast<std::size_t>(status.st_size - at);
}

// Closed at the start is seen by main, which puts the null device in its place.
bool inputMissing() { return false; }

bool meansClosed(unsigned long error) { return error == EBADF; }

}  // namespace rumitaku::cli::system

// Preloaded into rumitaku-cli by the kill test: open refuses O_TMPFILE as FAT,
// exFAT and network shares do, so that the write goes through a named file.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

int refuseOrOpen(const char* name, const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const auto real = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, name));
  return real(path, flags, mode);
}

// The mode is there only when the flags ask for one.
bool takesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (takesMode(flags)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  return refuseOrOpen("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

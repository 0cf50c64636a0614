// The POSIX calls of platform_posix.cpp, reached through one table so that the
// robustness tests can make any of them fail. Internal: nothing else uses it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#if defined(__linux__)
#include <sys/vfs.h>
#include <sys/xattr.h>
#endif
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace rumitaku::platform::sys {

struct Calls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*stat)(const char* path, struct stat* status);
  int (*fstat)(int fd, struct stat* status);
  ssize_t (*read)(int fd, void* buffer, size_t size);
  ssize_t (*pread)(int fd, void* buffer, size_t size, off_t offset);
  ssize_t (*write)(int fd, const void* buffer, size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  int (*fchmod)(int fd, mode_t mode);
  int (*lstat)(const char* path, struct stat* status);
  DIR* (*opendir)(const char* path);
  struct dirent* (*readdir)(DIR* folder);
  int (*closedir)(DIR* folder);
  int (*fcntl)(int fd, int command, int argument);  // leases and F_DUPFD_CLOEXEC only
  int (*nanosleep)(const struct timespec* duration, struct timespec* left);
  int (*flock)(int fd, int operation);
  int (*clock_gettime)(clockid_t clock, struct timespec* now);
#if defined(__linux__)
  int (*fstatfs)(int fd, struct statfs* system);
  // The access ACL of an earlier output, carried over to the new file.
  ssize_t (*getxattr)(const char* path, const char* name, void* value, size_t size);
  int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
  int (*fremovexattr)(int fd, const char* name);
#endif
};

// open is variadic, so it needs a plain function of fixed arity for the table.
inline int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
inline int controlFile(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }

inline constexpr Calls kRealCalls {
  .open = &openFile, .stat = &::stat, .fstat = &::fstat, .read = &::read, .pread = &::pread,
  .write = &::write, .fsync = &::fsync, .close = &::close, .rename = &::rename, .unlink = &::unlink,
  .linkat = &::linkat, .fchmod = &::fchmod, .lstat = &::lstat, .opendir = &::opendir,
  .readdir = &::readdir, .closedir = &::closedir, .fcntl = &controlFile, .nanosleep = &::nanosleep,
  .flock = &::flock, .clock_gettime = &::clock_gettime,
#if defined(__linux__)
  .fstatfs = &::fstatfs, .getxattr = &::getxattr, .fsetxattr = &::fsetxattr,
  .fremovexattr = &::fremovexattr,
#endif
};

// The table in force; only tests ever assign to it, and they restore kRealCalls.
inline Calls calls = kRealCalls;

}  // namespace rumitaku::platform::sys

// The yardstick of a batch: a serial loop of durable copies of the same files
// in one process. Each file is read whole, written to a temporary beside it,
// flushed, renamed to NAME.copy and its folder flushed, one after another.
//   rumitaku-copy-loop FILE_OR_FOLDER...
// A folder stands for its *.snr in name order, earlier outputs (*_rnm.snr)
// left out, as the console takes a folder.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "rumitaku-copy-loop: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

std::vector<char> readWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("open " + path.string());
  std::vector<char> bytes(std::filesystem::file_size(path));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("read " + path.string());
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

void writeWhole(int fd, const std::vector<char>& bytes, const std::filesystem::path& path) {
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write " + path.string());
    put += static_cast<std::size_t>(n);
  }
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) fail("fsync " + folder.string());
  ::close(fd);
}

void copyDurably(const std::filesystem::path& path) {
  const std::vector<char> bytes = readWhole(path);
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::filesystem::path temporary = folder / path.filename();
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("open " + temporary.string());
  writeWhole(fd, bytes, temporary);
  if (::fsync(fd) != 0) fail("fsync " + temporary.string());
  ::close(fd);
  std::filesystem::path copy = path;
  copy += ".copy";
  if (::rename(temporary.c_str(), copy.c_str()) != 0) fail("rename " + copy.string());
  syncFolder(folder);
}

std::vector<std::filesystem::path> scenariosIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.ends_with(".snr") && !name.ends_with("_rnm.snr")) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rumitaku-copy-loop FILE_OR_FOLDER...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path named = argv[i];
    if (std::filesystem::is_directory(named)) {
      for (const auto& path : scenariosIn(named)) copyDurably(path);
    } else {
      copyDurably(named);
    }
  }
  return 0;
}

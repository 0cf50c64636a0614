// A writer that no lease of the run can see: the run is another user's and
// gets no lease on the file, or the file lies behind a FUSE mount and the
// writer writes to the folder behind it. The writer alternates two versions
// of one length in place through a shared mapping, so that size and times
// tell nothing. Every run of the real rumitaku-cli gives the new file of one
// whole version, or refuses: never a mix of the two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The first version, and a second of the same length: its middle third's
// padding spelled otherwise, so that a mix of the two differs from both.
struct Versions {
  std::string first = generatedScenario(200, 20'000, 100);
  std::string second = spelledOtherwise(first);

  static std::string spelledOtherwise(std::string bytes) {
    for (std::size_t at = bytes.size() / 3; at < 2 * bytes.size() / 3; ++at) {
      if (bytes[at] == 'x') bytes[at] = 'y';
    }
    return bytes;
  }
};

// rumitaku-cli on scenario, as user when given; its exit status.
int runCli(const fs::path& program, const fs::path& scenario, std::optional<uid_t> user) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) ::_exit(100);
    ::execl(program.c_str(), program.c_str(), scenario.c_str(), static_cast<char*>(nullptr));
    ::_exit(101);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a run with nobody writing makes of bytes.
std::string renumbered(const std::string& bytes) {
  TempFolder elsewhere;
  writeBytes(elsewhere / "a.snr", bytes);
  EXPECT_EQ(runCli(RUMITAKU_CLI, elsewhere / "a.snr", std::nullopt), 0);
  return readIfPresent(elsewhere / "a_rnm.snr").value_or("");
}

// Writes the two versions over each other in place, through a shared mapping,
// until it is stopped.
class InPlaceWriter {
 public:
  InPlaceWriter(const fs::path& file, const Versions& versions) : versions_(versions) {
    const int fd = ::open(file.c_str(), O_RDWR);
    EXPECT_GE(fd, 0);
    map_ = static_cast<char*>(
        ::mmap(nullptr, versions.first.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ::close(fd);
    EXPECT_NE(map_, MAP_FAILED);
    thread_ = std::thread([this] { write(); });
  }
  InPlaceWriter(const InPlaceWriter&) = delete;
  InPlaceWriter& operator=(const InPlaceWriter&) = delete;
  ~InPlaceWriter() {
    stop_ = true;
    thread_.join();
    ::munmap(map_, versions_.first.size());
  }

 private:
  // Save after save, a moment apart. A read that meets a save in progress
  // sees a mix; a second read that met the very same mix would need the save
  // to stand still at the same byte, which one that goes on never does.
  void write() {
    while (!stop_) {
      for (const std::string* version : {&versions_.second, &versions_.first}) {
        std::memcpy(map_, version->data(), version->size());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    }
  }

  const Versions& versions_;
  char* map_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Tally {
  int whole = 0;
  int refused = 0;
  int mixed = 0;
};

// Runs on runPath while the writer writes to writePath; the new file stands
// beside runPath.
Tally runWhileWritten(const fs::path& program, const fs::path& runPath, const fs::path& writePath,
                      std::optional<uid_t> user, const Versions& versions) {
  const std::string first = renumbered(versions.first);
  const std::string second = renumbered(versions.second);
  const fs::path output = runPath.parent_path() / "a_rnm.snr";
  Tally tally;
  const InPlaceWriter writer(writePath, versions);
  for (int i = 0; i < 30; ++i) {
    fs::remove(output);
    const int status = runCli(program, runPath, user);
    const std::optional<std::string> made = readIfPresent(output);
    if (status == 0 && made && (*made == first || *made == second)) {
      ++tally.whole;
    } else if (status == 1 && !made) {
      ++tally.refused;
    } else {
      ++tally.mixed;
      ADD_FAILURE() << "exit " << status << ", " << (made ? made->size() : 0) << " bytes made";
    }
  }
  std::cout << "[ WRITER   ] " << tally.whole << " whole, " << tally.refused << " refused\n";
  return tally;
}

TEST(UnseenWriter, AnotherUsersRunGetsNoLeaseAndNeverMixesTwoVersions) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user on root's file";
  TempFolder folder;
  fs::permissions(folder.path(), fs::perms::all | fs::perms::sticky_bit);
  const fs::path scenario = folder.path() / "a.snr";
  const Versions versions;
  writeBytes(scenario, versions.first);
  fs::permissions(scenario, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
  // A copy the other user may run: the build's folder may be root's alone.
  const fs::path program = folder.path() / "rumitaku-cli";
  fs::copy_file(RUMITAKU_CLI, program);
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  const Tally tally = runWhileWritten(program, scenario, scenario, kNobody, versions);
  EXPECT_EQ(tally.mixed, 0);
}

// A bindfs mount of a folder: what the mount shows is written behind it.
class FuseMount {
 public:
  explicit FuseMount(const fs::path& behind, const fs::path& at) : at_(at) {
    fs::create_directories(at);
    const std::string command =
        "bindfs --no-allow-other '" + behind.string() + "' '" + at.string() + "' >/dev/null 2>&1";
    mounted_ = std::system(command.c_str()) == 0;
  }
  FuseMount(const FuseMount&) = delete;
  FuseMount& operator=(const FuseMount&) = delete;
  ~FuseMount() {
    if (!mounted_) return;
    const std::string command = "fusermount3 -u '" + at_.string() + "' >/dev/null 2>&1 || " +
                                "fusermount -u '" + at_.string() + "' >/dev/null 2>&1 || " +
                                "umount '" + at_.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST(UnseenWriter, AWriterBehindAFuseMountNeverMixesTwoVersions) {
  if (std::system("command -v bindfs >/dev/null 2>&1") != 0 || ::access("/dev/fuse", R_OK | W_OK)) {
    GTEST_SKIP() << "needs bindfs and /dev/fuse";
  }
  TempFolder folder;
  const fs::path behind = folder.path() / "behind";
  fs::create_directories(behind);
  const Versions versions;
  writeBytes(behind / "a.snr", versions.first);
  const FuseMount mount(behind, folder.path() / "mount");
  if (!mount.mounted()) GTEST_SKIP() << "bindfs could not mount here";
  const Tally tally = runWhileWritten(RUMITAKU_CLI, folder.path() / "mount" / "a.snr",
                                      behind / "a.snr", std::nullopt, versions);
  EXPECT_EQ(tally.mixed, 0);
}

}  // namespace
}  // namespace rumitaku::robust

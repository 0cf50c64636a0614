// A writer that no lease of the run can see: the run is another user's and
// gets no lease on the file, or the file lies behind a FUSE mount and the
// writer writes to the folder behind it. One writer alternates two versions
// of one length in place through a shared mapping, so that size and times
// tell nothing; another copies the file slowly, pausing between its pieces.
// Every run of the real rumitaku-cli gives the new file of one whole version,
// or refuses: never a mix of the two, never a part of a save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// A slow copy, as over a network or by a sync client: it empties the file,
// writes it in pieces of 1 MiB 20 ms apart, rests 0.2 s, and does it again,
// a few times. Met in a pause, the file is a part of the save whose size and
// times stand still for a while.
class SlowCopyWriter {
 public:
  SlowCopyWriter(const fs::path& file, const std::string& bytes)
      : thread_([file, &bytes] { copyAgainAndAgain(file, bytes); }) {}
  SlowCopyWriter(const SlowCopyWriter&) = delete;
  SlowCopyWriter& operator=(const SlowCopyWriter&) = delete;
  ~SlowCopyWriter() { thread_.join(); }

 private:
  static void copyAgainAndAgain(const fs::path& file, const std::string& bytes) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (int round = 0; round < 3; ++round) {
      const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
      EXPECT_GE(fd, 0);
      for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t size = std::min(kPiece, bytes.size() - at);
        EXPECT_EQ(::write(fd, bytes.data() + at, size), static_cast<ssize_t>(size));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  std::thread thread_;
};

// Runs on runPath while slow copies go to writePath, each run a moment after
// its copies begin: every run gives the new file of the whole save, or refuses.
Tally runDuringSlowCopies(const fs::path& program, const fs::path& runPath,
                          const fs::path& writePath, std::optional<uid_t> user,
                          const std::string& bytes) {
  const std::string whole = renumbered(bytes);
  const fs::path output = runPath.parent_path() / "a_rnm.snr";
  Tally tally;
  for (int i = 0; i < 8; ++i) {
    fs::remove(output);
    int status = 0;
    {
      const SlowCopyWriter writer(writePath, bytes);
      std::this_thread::sleep_for(std::chrono::milliseconds(30 + 70 * i));
      status = runCli(program, runPath, user);
    }
    const std::optional<std::string> made = readIfPresent(output);
    if (status == 0 && made && *made == whole) {
      ++tally.whole;
    } else if (status == 1 && !made) {
      ++tally.refused;
    } else {
      ++tally.mixed;
      ADD_FAILURE() << "exit " << status << ", " << (made ? made->size() : 0) << " bytes made of "
                    << whole.size();
    }
  }
  std::cout << "[ WRITER   ] slow copies: " << tally.whole << " whole, " << tally.refused
            << " refused\n";
  return tally;
}

// A save of several pieces of 1 MiB.
std::string severalMebibytes() { return generatedScenario(400, 40'000, 100); }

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

// A folder anyone may write to, root's scenario in it (readable by all) and a
// copy of the program the other user may run: the build's folder may be root's alone.
struct RootsFile {
  TempFolder folder;
  fs::path scenario = folder.path() / "a.snr";
  fs::path program = folder.path() / "rumitaku-cli";

  explicit RootsFile(const std::string& bytes) {
    fs::permissions(folder.path(), fs::perms::all | fs::perms::sticky_bit);
    writeBytes(scenario, bytes);
    fs::permissions(scenario, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    fs::copy_file(RUMITAKU_CLI, program);
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  }
};

TEST(UnseenWriter, AnotherUsersRunGetsNoLeaseAndNeverMixesTwoVersions) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user on root's file";
  const Versions versions;
  const RootsFile file(versions.first);
  const Tally tally =
      runWhileWritten(file.program, file.scenario, file.scenario, kNobody, versions);
  EXPECT_EQ(tally.mixed, 0);
}

TEST(UnseenWriter, AnotherUsersRunNeverTakesAPausedSlowCopyForTheWholeFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user on root's file";
  const std::string bytes = severalMebibytes();
  const RootsFile file(bytes);
  const Tally tally =
      runDuringSlowCopies(file.program, file.scenario, file.scenario, kNobody, bytes);
  EXPECT_EQ(tally.mixed, 0);
  EXPECT_GT(tally.whole, 0) << "a copy that ended was never waited out";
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

bool canMountFuse() {
  return std::system("command -v bindfs >/dev/null 2>&1") == 0 &&
         ::access("/dev/fuse", R_OK | W_OK) == 0;
}

TEST(UnseenWriter, AWriterBehindAFuseMountNeverMixesTwoVersions) {
  if (!canMountFuse()) GTEST_SKIP() << "needs bindfs and /dev/fuse";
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

TEST(UnseenWriter, ASlowCopyBehindAFuseMountIsNeverTakenForTheWholeFile) {
  if (!canMountFuse()) GTEST_SKIP() << "needs bindfs and /dev/fuse";
  TempFolder folder;
  const fs::path behind = folder.path() / "behind";
  fs::create_directories(behind);
  const std::string bytes = severalMebibytes();
  writeBytes(behind / "a.snr", bytes);
  const FuseMount mount(behind, folder.path() / "mount");
  if (!mount.mounted()) GTEST_SKIP() << "bindfs could not mount here";
  const Tally tally = runDuringSlowCopies(RUMITAKU_CLI, folder.path() / "mount" / "a.snr",
                                          behind / "a.snr", std::nullopt, bytes);
  EXPECT_EQ(tally.mixed, 0);
  EXPECT_GT(tally.whole, 0) << "a copy that ended was never waited out";
}

}  // namespace
}  // namespace rumitaku::robust

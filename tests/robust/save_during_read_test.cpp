// A save that renames a new file over the scenario while it is read, where no
// lease keeps writers out: the read must not hand back the old file's bytes
// as if the path still named them.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "renumber/platform/platform.h"
#include "renumber/platform/posix_calls.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

namespace fs = std::filesystem;
namespace sys = platform::sys;

struct Hooks {
  int reads = 0;
  int renameAtRead = 0;  // 0: never
  fs::path saved;        // renamed over target at that read
  fs::path target;
};
Hooks hooks;

// The file system gives no lease.
int noLease(int /*fd*/, int /*command*/, int /*argument*/) {
  errno = EINVAL;
  return -1;
}

// The descriptor's state as at the first look, as a file system that keeps
// the times of a file that lost its name (or a cache of them) answers.
std::optional<struct stat> firstLook;
int cachedFstat(int fd, struct stat* status) {
  const int result = sys::kRealCalls.fstat(fd, status);
  if (result != 0) return result;
  if (!firstLook) firstLook = *status;
  if (status->st_ino == firstLook->st_ino) *status = *firstLook;
  return result;
}

ssize_t savingRead(int fd, void* buffer, size_t size) {
  if (++hooks.reads == hooks.renameAtRead) {
    EXPECT_EQ(std::rename(hooks.saved.c_str(), hooks.target.c_str()), 0);
  }
  return sys::kRealCalls.read(fd, buffer, size);
}

class SaveDuringRead : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    writeBytes(scenario, oldBytes);
    writeBytes(saved, newBytes);
    hooks = {.reads = 0, .renameAtRead = GetParam(), .saved = saved, .target = scenario};
    sys::Calls calls = sys::kRealCalls;
    calls.fcntl = &noLease;
    calls.read = &savingRead;
    calls.fstat = &cachedFstat;
    sys::calls = calls;
  }
  void TearDown() override {
    sys::calls = sys::kRealCalls;
    hooks = {};
    firstLook.reset();
  }

  TempFolder folder;
  const fs::path scenario = folder / "a.snr";
  const fs::path saved = folder / "a.snr.saving";
  // The same size and times a save could leave: only the file behind the
  // path differs. Larger than one read, so that the save can fall between two.
  const std::string oldBytes = std::string(300000, 'a') + "\r\n";
  const std::string newBytes = std::string(300000, 'b') + "\r\n";
};

// Refused, or read again from the new file; never the old bytes.
TEST_P(SaveDuringRead, NeverGivesTheBytesOfTheFileThePathNoLongerNames) {
  std::string got;
  bool refused = false;
  try {
    got = std::string(platform::readWholeFile(scenario).bytes.view());
  } catch (const std::exception&) {
    refused = true;
  }
  ASSERT_GE(hooks.reads, GetParam()) << "the save never happened";
  EXPECT_TRUE(refused || got == newBytes)
      << "the read gave " << (got == oldBytes ? "the old file" : "other bytes");
}

std::string momentOf(const ::testing::TestParamInfo<int>& row) {
  return row.param == 1 ? "AtTheFirstRead" : "BetweenTwoReads";
}

// At the first read, and between two reads in the middle of the file.
INSTANTIATE_TEST_SUITE_P(, SaveDuringRead, ::testing::Values(1, 2), momentOf);

}  // namespace
}  // namespace rumitaku::robust

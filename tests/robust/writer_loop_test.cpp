// The read beside a real writer: another process saves the scenario over and
// over, emptying it and writing it in chunks with pauses. Every read that
// succeeds is one whole version of the file, never a part or a mix of two; the
// others are refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "renumber/file_problem.h"
#include "renumber/platform/platform.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {
namespace {

TEST(WriterInALoop, EveryReadThatSucceedsIsOneWholeVersion) {
  TempFolder folder;
  const std::string first = generatedScenario(40, 200, 60);
  const std::string second = generatedScenario(30, 300, 40);
  writeBytes(folder / "first", first);
  writeBytes(folder / "second", second);
  const std::filesystem::path scenario = folder / "a.snr";
  writeBytes(scenario, "before the writer");
  const pid_t writer = ::fork();
  if (writer == 0) {
    const std::string a = (folder / "first").native();
    const std::string b = (folder / "second").native();
    ::execl(CHUNK_WRITER, CHUNK_WRITER, scenario.c_str(), a.c_str(), b.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Until the writer is at work.
  for (int i = 0; i < 500 && std::filesystem::file_size(scenario) == 17; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  int whole = 0;
  int refused = 0;
  for (int i = 0; i < 150; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));  // spread over many saves
    try {
      const std::string read(platform::readWholeFile(scenario).bytes.view());
      EXPECT_TRUE(read == first || read == second) << read.size() << " bytes: a part of the file";
      ++whole;
    } catch (const FileError& error) {
      // Refused, as the run would warn, never failed.
      EXPECT_NE(error.problem().finding, Finding::None);
      ++refused;
    }
  }
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
  std::cout << "[ WRITER   ] " << whole << " whole reads, " << refused << " refused\n";
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace rumitaku::robust

// The pool of a batch: every job once, ends taken in order whatever order the
// jobs end in, never more at once than its bounds allow, and a job's failure
// thrown in its turn.
#include "cli/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/row_name.h"

namespace rumitaku::cli {
namespace {

using namespace std::chrono_literals;

// Jobs that hold their place for a while, the earlier ones longer, so that
// later ones end first; what ran at once is noted.
struct Recorder {
  std::mutex mutex;
  std::vector<std::size_t> finished;
  std::atomic<std::size_t> running = 0;
  std::atomic<std::size_t> mostRunning = 0;
  std::atomic<std::uint64_t> bytes = 0;
  std::atomic<std::uint64_t> mostBytes = 0;
  std::vector<int> workDone;

  explicit Recorder(std::size_t count) : workDone(count, 0) {}

  void work(std::size_t job, std::uint64_t weight, std::size_t count) {
    const std::size_t now = ++running;
    const std::uint64_t held = bytes += weight;
    for (std::size_t most = mostRunning;
         now > most && !mostRunning.compare_exchange_weak(most, now);) {
    }
    for (std::uint64_t most = mostBytes;
         held > most && !mostBytes.compare_exchange_weak(most, held);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * (count - job)));
    ++workDone[job];
    bytes -= weight;
    --running;
  }
};

struct BoundsRow {
  const char* name;
  std::vector<std::uint64_t> weights;
  PoolBounds bounds;
  std::size_t mostAtOnce;   // at most this many ran at once
  std::uint64_t mostBytes;  // and held at most this many bytes
};

const BoundsRow kBoundsRows[] = {
    {"FourAtOnceWhenTheyFit",
     std::vector<std::uint64_t>(24, 10),
     {.jobs = 4, .bytes = 1000},
     4,
     40},
    {"BytesBoundBelowTheJobs", std::vector<std::uint64_t>(24, 10), {.jobs = 4, .bytes = 25}, 2, 20},
    {"OversizedJobsOneByOne", {100, 5, 100, 5, 100, 5}, {.jobs = 4, .bytes = 50}, 4, 100},
    {"OneAtATime", std::vector<std::uint64_t>(8, 1), {.jobs = 1, .bytes = 1000}, 1, 1},
    {"MoreThreadsThanJobs", {1, 1}, {.jobs = 4, .bytes = 1000}, 2, 2},
};

class PoolBoundsTest : public ::testing::TestWithParam<BoundsRow> {};

TEST_P(PoolBoundsTest, EveryJobOnceEndsInOrderWithinBounds) {
  const BoundsRow& row = GetParam();
  const std::size_t count = row.weights.size();
  Recorder recorder(count);
  runInOrder(
      row.weights, row.bounds,
      [&](std::size_t job) { recorder.work(job, row.weights[job], count); },
      [&](std::size_t job) {
        EXPECT_EQ(recorder.workDone[job], 1) << "finished before its work ended";
        recorder.finished.push_back(job);
      });
  std::vector<std::size_t> inOrder(count);
  for (std::size_t i = 0; i < count; ++i) inOrder[i] = i;
  EXPECT_EQ(recorder.finished, inOrder);
  for (std::size_t job = 0; job < count; ++job) EXPECT_EQ(recorder.workDone[job], 1) << job;
  EXPECT_LE(recorder.mostRunning, row.mostAtOnce);
  EXPECT_LE(recorder.mostBytes, row.mostBytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, PoolBoundsTest, ::testing::ValuesIn(kBoundsRows),
                         rumitaku::test::RowName());

// Within its bounds the pool does run jobs side by side: a job waits until
// three others have begun, which only happens when four run at once.
TEST(Pool, RunsJobsSideBySide) {
  std::atomic<int> begun = 0;
  const std::vector<std::uint64_t> weights(4, 1);
  std::vector<int> sawTheOthers(4, 0);  // not vector<bool>: its elements share words
  runInOrder(
      weights, {.jobs = 4, .bytes = 100},
      [&](std::size_t job) {
        ++begun;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (begun < 4 && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(1ms);
        }
        sawTheOthers[job] = begun == 4 ? 1 : 0;
      },
      [](std::size_t) {});
  EXPECT_EQ(sawTheOthers, std::vector<int>(4, 1));
}

// A job that throws: those before it are finished, none after it, and the
// failure comes out of the call; no work is left running behind it.
TEST(Pool, FailureIsThrownInItsTurn) {
  const std::vector<std::uint64_t> weights(12, 1);
  std::vector<std::size_t> finished;
  std::atomic<int> running = 0;
  EXPECT_THROW(runInOrder(
                   weights, {.jobs = 3, .bytes = 100},
                   [&](std::size_t job) {
                     ++running;
                     std::this_thread::sleep_for(1ms);
                     --running;
                     if (job == 5) throw std::runtime_error("job 5");
                   },
                   [&](std::size_t job) { finished.push_back(job); }),
               std::runtime_error);
  EXPECT_EQ(finished, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(running, 0);
}

TEST(Pool, NoJobsNoCalls) {
  int calls = 0;
  runInOrder(
      {}, {.jobs = 4, .bytes = 100}, [&](std::size_t) { ++calls; }, [&](std::size_t) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(Pool, BoundsOfThisMachineAreAFewJobsAndBoundedBytes) {
  const PoolBounds bounds = poolBoundsOfThisMachine();
  EXPECT_GE(bounds.jobs, 1U);
  EXPECT_LE(bounds.jobs, 8U);
  EXPECT_LE(bounds.jobs, std::max(1U, std::thread::hardware_concurrency()));
  EXPECT_EQ(bounds.bytes, std::uint64_t{512} << 20);
}

}  // namespace
}  // namespace rumitaku::cli

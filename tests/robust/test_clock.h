// Clocks for the POSIX call table: a monotonic clock that moves only by the
// run's pauses, which return at once, and a wall clock shifted at will. Time
// in a run then passes as its pauses say, whatever the machine's speed; the
// shift makes a file look older or younger than it is.
#pragma once

#include <time.h>

#include <chrono>
#include <functional>
#include <optional>

namespace rumitaku::robust {

struct TestClock {
  std::chrono::nanoseconds paused{};  // all the run's pauses together
  int pauses = 0;
  std::chrono::nanoseconds wallShift{};  // added to the real wall clock
  // Where the wall clock stands still, if it does: a file saved just before
  // stays just saved for every run, however long the runs take.
  std::optional<std::chrono::nanoseconds> wallStoppedAt;
  std::function<void(int pause)> atPause;  // what the world does in a pause (from 1)
};

inline TestClock testClock;

inline timespec timespecOf(std::chrono::nanoseconds time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((time - seconds).count())};
}

inline std::chrono::nanoseconds realWallClock() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
}

// CLOCK_MONOTONIC gives only the pauses (from a day on, as a real one might);
// CLOCK_REALTIME the real wall clock, shifted: the times of files written in a
// pause are real ones.
inline int testClockNow(clockid_t clock, timespec* now) {
  if (clock == CLOCK_MONOTONIC) {
    *now = timespecOf(std::chrono::hours(24) + testClock.paused);
    return 0;
  }
  *now = timespecOf(testClock.wallStoppedAt.value_or(realWallClock()) + testClock.wallShift);
  return 0;
}

inline int testPause(const timespec* duration, timespec* /*left*/) {
  testClock.paused +=
      std::chrono::seconds(duration->tv_sec) + std::chrono::nanoseconds(duration->tv_nsec);
  ++testClock.pauses;
  if (testClock.atPause) testClock.atPause(testClock.pauses);
  return 0;
}

}  // namespace rumitaku::robust

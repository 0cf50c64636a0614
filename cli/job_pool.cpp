#include "cli/job_pool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace rumitaku::cli {
namespace {

// Each job waits for its own flushes: with 4 at once a batch of 1,000 real-size
// scenarios took 0.53 s where 8 took 0.38 s, against 0.75 s for a loop of
// durable copies of the same files; memory is bounded by the bytes instead.
constexpr std::size_t kMostJobs = 8;
constexpr std::uint64_t kMostBytes = std::uint64_t{512} << 20;

class OrderedPool {
 public:
  OrderedPool(std::span<const std::uint64_t> weights, PoolBounds bounds,
              const std::function<void(std::size_t)>& work)
      : weights_(weights),
        bounds_(bounds),
        work_(work),
        ended_(weights.size(), false),
        failures_(weights.size()) {}

  void takeJobs() {
    std::unique_lock lock(mutex_);
    while (true) {
      admitted_.wait(lock, [this] { return stopped_ || next_ == weights_.size() || fits(); });
      if (stopped_ || next_ == weights_.size()) return;
      const std::size_t job = next_++;
      ++running_;
      bytes_ += weights_[job];
      lock.unlock();
      try {
        work_(job);
      } catch (...) {
        failures_[job] = std::current_exception();
      }
      lock.lock();
      --running_;
      bytes_ -= weights_[job];
      ended_[job] = true;
      admitted_.notify_all();
      endedChanged_.notify_all();
    }
  }

  // Waits until the job has ended; its failure, if it had one.
  std::exception_ptr waitFor(std::size_t job) {
    std::unique_lock lock(mutex_);
    endedChanged_.wait(lock, [&] { return ended_[job]; });
    return failures_[job];
  }

  // No job is begun from now on.
  void stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    admitted_.notify_all();
  }

 private:
  // The next job may begin beside those running.
  bool fits() const {
    if (running_ == 0) return true;  // an oversized job runs alone
    return running_ < bounds_.jobs && bytes_ + weights_[next_] <= bounds_.bytes;
  }

  std::span<const std::uint64_t> weights_;
  PoolBounds bounds_;
  const std::function<void(std::size_t)>& work_;
  std::mutex mutex_;
  std::condition_variable admitted_;
  std::condition_variable endedChanged_;
  std::size_t next_ = 0;
  std::size_t running_ = 0;
  std::uint64_t bytes_ = 0;
  bool stopped_ = false;
  std::vector<bool> ended_;
  std::vector<std::exception_ptr> failures_;
};

// Stops the pool and waits for its threads, also when a finish throws. As
// many threads as the system gives, up to count: perhaps none.
class Workers {
 public:
  Workers(OrderedPool& pool, std::size_t count) : pool_(pool) {
    try {
      for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([&pool] { pool.takeJobs(); });
    } catch (const std::system_error&) {
    }
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() { joinAll(); }
  bool none() const { return threads_.empty(); }
  void joinAll() {
    pool_.stop();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  OrderedPool& pool_;
  std::vector<std::thread> threads_;
};

}  // namespace

PoolBounds poolBoundsOfThisMachine() {
  const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
  return {.jobs = std::min(processors, kMostJobs), .bytes = kMostBytes};
}

void runInOrder(std::span<const std::uint64_t> weights, PoolBounds bounds,
                const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& finish) {
  OrderedPool pool(weights, bounds, work);
  Workers workers(pool, std::min(std::max<std::size_t>(bounds.jobs, 1), weights.size()));
  if (workers.none()) pool.takeJobs();  // every job here, one after another
  for (std::size_t job = 0; job < weights.size(); ++job) {
    if (const std::exception_ptr failure = pool.waitFor(job)) {
      workers.joinAll();
      std::rethrow_exception(failure);
    }
    finish(job);
  }
}

}  // namespace rumitaku::cli

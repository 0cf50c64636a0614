#include "renumber/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace rumitaku {
namespace {

constexpr std::size_t kMostParts = 8;

// Threads kept for the parts from the first large text on: starting and
// ending seven threads costs some 0.3 ms, as much as a stage's own work on
// a text of a few MB. Parts are handed out one at a time, the calling
// thread taking them too. One call at a time has the pool.
class PartPool {
 public:
  // False where another call has the pool.
  bool run(std::size_t partCount, const std::function<void(std::size_t)>& work) {
    const std::unique_lock busy(busy_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    {
      const std::lock_guard lock(mutex_);
      while (workers_ + 1 < std::min(partCount, kMostParts)) {
        // Where the system gives no more threads, those there are do the parts.
        try {
          std::thread([this] { serve(); }).detach();
        } catch (const std::system_error&) {
          break;
        }
        ++workers_;
      }
      work_ = &work;
      count_ = partCount;
      next_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    std::exception_ptr failure = takeCatching(work, partCount);
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [&] { return active_ == 0; });
      work_ = nullptr;
      if (!failure) failure = std::exchange(failure_, nullptr);
      failure_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
    return true;
  }

 private:
  // A part that fails (memory running out) ends the round: no more parts are
  // handed out, and the caller throws the failure once the others have ended.
  std::exception_ptr takeCatching(const std::function<void(std::size_t)>& work, std::size_t count) {
    try {
      for (std::size_t part = next_++; part < count; part = next_++) work(part);
      return nullptr;
    } catch (...) {
      next_ = count;
      return std::current_exception();
    }
  }

  // A worker's life: each new round of parts that it wakes to while the
  // round still has its work, it helps with.
  void serve() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (work_ == nullptr) continue;
      const std::function<void(std::size_t)>& work = *work_;
      const std::size_t count = count_;
      ++active_;
      lock.unlock();
      std::exception_ptr failure = takeCatching(work, count);
      lock.lock();
      if (failure && !failure_) failure_ = std::move(failure);
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::mutex busy_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::size_t workers_ = 0;
  std::uint64_t generation_ = 0;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_ = 0;
  std::size_t active_ = 0;      // workers inside the round
  std::exception_ptr failure_;  // the first of a worker's parts in the round
};

// Never destroyed: its workers wait until the process ends.
PartPool& partPool() {
  static PartPool* const pool = new PartPool();
  return *pool;
}

}  // namespace

std::size_t partsFor(std::size_t size) {
  constexpr std::size_t kPartsFrom = std::size_t{2} << 20;
  if (size < kPartsFrom) return 1;
  // Asked once: each answer is a read of the system's list of processors.
  static const std::size_t processors =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostParts);
  return processors;
}

void forEachPart(std::size_t partCount, const std::function<void(std::size_t)>& work) {
  if (partCount == 1) return work(0);
  if (partCount == 0 || partPool().run(partCount, work)) return;
  // The pool is another call's, as in a batch whose runs already keep the
  // processors busy: the parts in turn, the first failure ending them.
  for (std::size_t part = 0; part < partCount; ++part) work(part);
}

}  // namespace rumitaku

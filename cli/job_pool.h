// Jobs of one batch run on a few threads at once, their ends taken in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace rumitaku::cli {

struct PoolBounds {
  std::size_t jobs = 1;     // at most this many at once
  std::uint64_t bytes = 0;  // their weights together, but for a job alone
};

// As many jobs as the processors, but never more than eight (each has its
// file's bytes in memory and its own writes to wait for), and half a GiB.
PoolBounds poolBoundsOfThisMachine();

// Calls work(i) for every i below weights.size(), started in the order of i
// within the bounds, on threads of its own; calls finish(i) on this thread in
// the order of i, each once work(i) has returned. What work(i) throws is
// thrown here in finish(i)'s place, once every work begun has ended.
void runInOrder(std::span<const std::uint64_t> weights, PoolBounds bounds,
                const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& finish);

}  // namespace rumitaku::cli

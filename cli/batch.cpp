#include "cli/batch.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "cli/console_record.h"
#include "cli/job_pool.h"
#include "cli/options.h"

namespace rumitaku::cli {
namespace {

bool readsStandardInput(const Job& job) { return job.scenario == kStandardStreams; }

// The job's share of memory: its scenario's size, nothing for a job that only
// tells a problem or one whose size cannot be had (its run tells why).
std::uint64_t weightOf(const Job& job) {
  if (job.scenario.empty() || job.problem) return 0;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(job.scenario, error);
  return error ? 0 : size;
}

}  // namespace

void runBatch(const std::vector<Job>& jobs, const std::function<int(const Job&)>& run,
              const std::function<void(const Job&, int)>& take) {
  const PoolBounds bounds = poolBoundsOfThisMachine();
  if (jobs.size() < 2 || bounds.jobs < 2 || std::ranges::any_of(jobs, readsStandardInput)) {
    for (const Job& job : jobs) take(job, run(job));
    return;
  }
  std::vector<std::uint64_t> weights;
  weights.reserve(jobs.size());
  for (const Job& job : jobs) weights.push_back(weightOf(job));
  std::vector<ConsoleRecord> records(jobs.size());
  std::vector<int> statuses(jobs.size());
  runInOrder(
      weights, bounds,
      [&](std::size_t i) {
        const RecordingConsole recording(records[i]);
        statuses[i] = run(jobs[i]);
      },
      [&](std::size_t i) {
        writeRecorded(records[i]);
        ConsoleRecord().writes.swap(records[i].writes);  // shown: let it go
        take(jobs[i], statuses[i]);
      });
}

}  // namespace rumitaku::cli

// Each stage of a run on a synthetic scenario, and the one-pass assignment
// against the literal one. scripts/bench runs this and the whole-run timings.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "bench/scenario_generator.h"
#include "renumber/scenario_file.h"
#include "renumber/text/assign.h"
#include "renumber/text/assign_one_pass.h"
#include "renumber/text/text_search.h"
#include "tests/reference/name_check.h"
#include "tests/reference/scan.h"

namespace rumitaku::bench {
namespace {

// One generated scenario, written to a temporary folder once per size.
struct Fixture {
  std::filesystem::path file;
  std::filesystem::path output;
  std::size_t fileBytes = 0;
  ScenarioText text;
  EventLists lists;
  ScenarioText rewritten;
};

std::filesystem::path benchFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "rumitaku-bench";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

const Fixture& fixture(int events) {
  static std::map<int, Fixture> cache;
  auto [it, added] = cache.try_emplace(events);
  Fixture& f = it->second;
  if (!added) return f;
  f.file = benchFolder() / ("events-" + std::to_string(events) + ".snr");
  f.output = outputPathFor(f.file);
  writeScenarioText(f.file, generateScenario({.events = events}));
  f.fileBytes = std::filesystem::file_size(f.file);
  f.text = readScenarioText(f.file);
  f.lists = scanConditionalEvents(f.text, false);
  f.rewritten = assignIdsOnePass(f.text, f.lists, 0, false).text;
  return f;
}

constexpr int kEvents = 9000;

void perFileByte(benchmark::State& state, const Fixture& f) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.fileBytes));
  state.counters["file_bytes"] = static_cast<double>(f.fileBytes);
}

void BM_ReadDecode(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) benchmark::DoNotOptimize(readScenarioText(f.file));
  perFileByte(state, f);
}

void BM_Scan(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) benchmark::DoNotOptimize(scanConditionalEvents(f.text, false));
  perFileByte(state, f);
}

// The checks before and after numbering.
void BM_Checks(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    benchmark::DoNotOptimize(findNameConflict(f.text, f.lists, false));
    benchmark::DoNotOptimize(findLeftoverMarkers(countOccurrences(f.text, kMarker), f.rewritten));
  }
  perFileByte(state, f);
}

void BM_EncodeWrite(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) writeScenarioText(f.output, f.rewritten);
  perFileByte(state, f);
}

// The assignment takes its text by value, moved in by the run; the copy made
// here for each round is not timed.
template <bool kFast>
void BM_Assign(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    ScenarioText text = f.text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(kFast ? assignIdsOnePass(std::move(text), f.lists, 0, false)
                                   : assignIds(std::move(text), f.lists, 0, false));
  }
  perFileByte(state, f);
  state.counters["single_pass"] = takesSinglePass(f.text, f.lists.targets) ? 1 : 0;
}

BENCHMARK(BM_ReadDecode)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checks)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Assign<true>)
    ->Name("BM_AssignFast")
    ->Arg(1000)
    ->Arg(kEvents)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeWrite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Assign<false>)->Name("BM_AssignLiteral")->Arg(1000)->Unit(benchmark::kMillisecond);
// Some twenty thousand passes over the whole text: one round is enough.
BENCHMARK(BM_Assign<false>)
    ->Name("BM_AssignLiteral")
    ->Arg(kEvents)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rumitaku::bench

BENCHMARK_MAIN();

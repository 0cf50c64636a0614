// Each stage of a run on a synthetic scenario, on the bytes as the run does
// it and on UTF-16 text as it was done before; the one-pass assignment
// against the literal one; the whole rewrite on each fall-back kind.
// scripts/bench runs this and the whole-run timings.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "renumber/bytes/assign_bytes.h"
#include "renumber/bytes/name_check_bytes.h"
#include "renumber/bytes/output_bytes.h"
#include "renumber/bytes/rewrite_bytes.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/bytes/scenario_lines.h"
#include "renumber/platform/platform.h"
#include "renumber/scenario_file.h"
#include "renumber/text/assign.h"
#include "renumber/text/assign_one_pass.h"
#include "renumber/text/text_search.h"
#include "tests/reference/assign_literal.h"
#include "tests/reference/name_check.h"
#include "tests/reference/scan.h"
#include "tests/support/scenario_generator.h"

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
  std::string bytes;         // the file as read
  std::string joinedBuffer;  // its lines joined, the room behind them kept
  bytes::JoinedLines joined;
  bytes::ByteEventLists byteLists;
  std::string newBytes;

  std::string_view joinedText() const { return {joinedBuffer.data(), joined.size}; }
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
  writeScenarioText(f.file, test::generateScenario({.events = events}));
  f.fileBytes = std::filesystem::file_size(f.file);
  f.text = readScenarioText(f.file);
  f.lists = scanConditionalEvents(f.text, false);
  f.rewritten = assignIdsOnePass(f.text, f.lists, 0, false).text;
  f.bytes = platform::readWholeFile(f.file);
  f.joinedBuffer = f.bytes;
  f.joined = bytes::joinScenarioLines(f.joinedBuffer);
  f.byteLists = bytes::scanEvents(f.joinedText(), false);
  f.newBytes = bytes::rewriteScenarioBytes(f.bytes, {}).bytes;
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

// The stages of the byte pipeline.
void BM_Read(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) benchmark::DoNotOptimize(platform::readWholeFile(f.file));
  perFileByte(state, f);
}

void BM_CheckJoin(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = f.bytes;
    state.ResumeTiming();
    benchmark::DoNotOptimize(bytes::joinScenarioLines(copy));
  }
  perFileByte(state, f);
}

void BM_ScanBytes(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) benchmark::DoNotOptimize(bytes::scanEvents(f.joinedText(), false));
  perFileByte(state, f);
}

void BM_ChecksBytes(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes::findNameConflict(f.joinedText(), f.byteLists, false));
  }
  perFileByte(state, f);
}

void BM_SpansBytes(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes::wrappedSpans(f.joinedText(), f.byteLists.targets));
  }
  perFileByte(state, f);
}

// Numbering, spans and the output assembled over the buffer: everything after the scan.
void BM_RewriteBytes(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = f.bytes;
    state.ResumeTiming();
    benchmark::DoNotOptimize(bytes::rewriteScenarioBytes(std::move(copy), {}));
  }
  perFileByte(state, f);
}

void BM_AtomicWrite(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) platform::replaceFileAtomically(f.output, f.newBytes);
  perFileByte(state, f);
}

// The whole byte pipeline on each kind the single pass leaves to the marker
// and rewrite passes; index 0 is the common case.
void BM_FallBackKind(benchmark::State& state) {
  static std::map<int, std::string> files;
  const int kind = static_cast<int>(state.range(0));
  auto [it, added] = files.try_emplace(kind);
  if (added) {
    const test::FallBack fallBack =
        kind == 0 ? test::FallBack::None : test::kFallBackKinds[static_cast<std::size_t>(kind - 1)];
    it->second = test::generateScenarioBytes({.events = kEvents, .fallBack = fallBack});
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = it->second;
    state.ResumeTiming();
    benchmark::DoNotOptimize(bytes::rewriteScenarioBytes(std::move(copy), {}));
  }
  state.SetLabel(std::string(
      kind == 0 ? test::nameOf(test::FallBack::None)
                : test::nameOf(test::kFallBackKinds[static_cast<std::size_t>(kind - 1)])));
}

BENCHMARK(BM_Read)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckJoin)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpansBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicWrite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallBackKind)->DenseRange(0, 4)->UseRealTime()->Unit(benchmark::kMillisecond);

// The stages of the UTF-16 pipeline, as the run was before.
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

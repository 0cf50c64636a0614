// Each stage of a run on a synthetic scenario, on the bytes as the run does
// it and on UTF-16 text as it was done before; the one-pass assignment
// against the literal one; the whole rewrite on each fall-back kind.
// scripts/bench runs this and the whole-run timings.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "renumber/bytes/assign_bytes.h"
#include "renumber/bytes/byte_survey.h"
#include "renumber/bytes/name_check_bytes.h"
#include "renumber/bytes/name_search.h"
#include "renumber/bytes/output_bytes.h"
#include "renumber/bytes/rewrite_bytes.h"
#include "renumber/bytes/scan_bytes.h"
#include "renumber/bytes/scenario_lines.h"
#include "renumber/platform/content_digest.h"
#include "renumber/platform/platform.h"
#include "renumber/scenario_file.h"
#include "tests/reference/assign_literal.h"
#include "tests/reference/assign_one_pass.h"
#include "tests/reference/assign_result.h"
#include "tests/reference/scenario_codec.h"
#include "tests/reference/text_search.h"
#include "tests/support/byte_stages.h"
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
  bool namesApart = false;
  std::string newBytes;

  std::string_view joinedText() const { return {joinedBuffer.data(), joined.size}; }
  // The text as the run reads the generated file, whose lines all end in CR
  // LF: the bytes as they are, less the final line end.
  std::string_view lineText() const { return std::string_view(bytes).substr(0, bytes.size() - 2); }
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
  f.lists = test::scanWithBytes(f.text, false).value();
  f.rewritten = assignIdsOnePass(f.text, f.lists, 0, false).text;
  f.bytes = std::string(platform::readWholeFile(f.file).bytes.view());
  f.joinedBuffer = f.bytes;
  f.joined = bytes::joinScenarioLines(f.joinedBuffer);
  f.byteLists = bytes::scanEvents(f.lineText(), false, "\r\n");
  f.namesApart = bytes::checkNames(f.lineText(), f.byteLists, false, "\r\n").namesApart;
  f.newBytes = bytes::rewriteScenarioBytes(f.bytes, {}).bytes.joined();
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

void BM_EncodeWrite(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) writeScenarioText(f.output, f.rewritten);
  perFileByte(state, f);
}

// The assignment takes its text by value, moved in by the run; the copy made
// here for each round is not timed.
template <bool kOnePass>
void BM_Assign(benchmark::State& state) {
  const Fixture& f = fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    ScenarioText text = f.text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(kOnePass ? assignIdsOnePass(std::move(text), f.lists, 0, false)
                                      : assignIds(std::move(text), f.lists, 0, false));
  }
  perFileByte(state, f);
  state.counters["single_pass"] = takesSinglePass(f.text, f.lists.targets) ? 1 : 0;
}

// The stages of the byte pipeline.
void BM_Read(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    const platform::ScenarioRead read = platform::readWholeFile(f.file);
    benchmark::DoNotOptimize(read.bytes.view().data());
  }
  perFileByte(state, f);
}

// The digest that the read and the second read take where no lease vouches for the bytes.
void BM_Digest(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    platform::ContentDigest digest;
    digest.add(f.bytes);
    benchmark::DoNotOptimize(digest.value());
  }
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

// The code page check and the line ends in one pass, by each kernel of this
// processor (0 the plain loop, 1 SSE2, 2 AVX2).
void BM_Survey(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  const auto& kernels = bytes::availableSurveyKernels();
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= kernels.size()) {
    state.SkipWithError("this processor lacks the kernel");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(bytes::surveyBytes(f.bytes, kernels[index]));
  perFileByte(state, f);
}

// Every position where a target may begin in the scenario's text: 0 with
// memchr for the key bytes, 1 the filter's plain loop, 2 its AVX2 kernel.
void BM_Beginnings(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  const std::vector<std::string_view> names(f.byteLists.targets.begin(), f.byteLists.targets.end());
  const bytes::NameBeginnings beginnings(names);
  const auto index = static_cast<std::size_t>(state.range(0));
  const auto& kernels = bytes::availablePairKernels();
  if (index > kernels.size()) {
    state.SkipWithError("this processor lacks the kernel");
    return;
  }
  const std::optional<bytes::PairKernel> kernel =
      index == 0 ? std::nullopt : std::optional<bytes::PairKernel>(kernels[index - 1]);
  const std::string_view text = f.lineText();
  for (auto _ : state) {
    bytes::BeginningFinder finder(beginnings, text, kernel);
    std::size_t found = 0;
    for (std::size_t at = finder.next(0); at + 1 < text.size(); at = finder.next(at + 1)) ++found;
    benchmark::DoNotOptimize(found);
  }
  perFileByte(state, f);
}

// The survey of a file of range(0) MiB (the benchmark's scenario repeated)
// in range(1) parts side by side.
void BM_SurveyParts(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  std::string bytes;
  const auto size = static_cast<std::size_t>(state.range(0)) << 20;
  while (bytes.size() < size) bytes += f.bytes;
  bytes.resize(size);
  const auto parts = static_cast<std::size_t>(state.range(1));
  const bytes::SurveyKernel kernel = bytes::availableSurveyKernels().back();
  for (auto _ : state) benchmark::DoNotOptimize(bytes::surveyBytes(bytes, kernel, parts));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The search of the spans over range(0) MiB of the scenario's text repeated,
// in range(1) parts side by side.
void BM_SpansParts(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  std::string text;
  const auto size = static_cast<std::size_t>(state.range(0)) << 20;
  while (text.size() < size) text += f.bytes;
  text.resize(text.rfind('\n', size) + 1);
  const auto parts = static_cast<std::size_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes::wrappedSpans(text, f.byteLists.targets, f.namesApart, parts));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ScanBytes(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes::scanEvents(f.lineText(), false, "\r\n"));
  }
  perFileByte(state, f);
}

void BM_ChecksBytes(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes::checkNames(f.lineText(), f.byteLists, false, "\r\n").warning);
  }
  perFileByte(state, f);
}

void BM_SpansBytes(benchmark::State& state) {
  const Fixture& f = fixture(kEvents);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes::wrappedSpans(f.lineText(), f.byteLists.targets, f.namesApart));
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
BENCHMARK(BM_Digest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckJoin)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Survey)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Beginnings)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurveyParts)
    ->ArgsProduct({{1, 2, 8, 32, 192}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpansParts)
    ->ArgsProduct({{8, 32, 192}, {1, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpansBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicWrite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallBackKind)->DenseRange(0, 4)->UseRealTime()->Unit(benchmark::kMillisecond);

// The stages of the UTF-16 pipeline, as the run was before.
BENCHMARK(BM_ReadDecode)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Assign<true>)
    ->Name("BM_AssignOnePass")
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

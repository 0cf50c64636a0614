// The assignment of 9,000 events on the scenario bent each way that leaves
// the single pass, next to the scenario as generated; registered into
// rumitaku_bench.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "tests/reference/assign_one_pass.h"
#include "tests/support/byte_stages.h"
#include "tests/support/detour_scenarios.h"
#include "tests/support/rewrite_pass_utf16.h"
#include "tests/support/scenario_generator.h"

namespace rumitaku::bench {
namespace {

using test::bendScenario;
using test::Detour;
using test::detourName;
using test::kDetours;

struct DetourFixture {
  ScenarioText text;
  EventLists lists;
};

// Each detour is bent and scanned once: try_emplace inserts an empty entry on the first request
// only, and later calls return it as filled. Map entries do not move, so the returned reference
// stays valid as other detours are added.
const DetourFixture& detourFixture(Detour detour) {
  static std::map<Detour, DetourFixture> cache;
  auto [it, added] = cache.try_emplace(detour);
  if (added) {
    // The bent text has to be stored first, because the lists are scanned from it and must match
    // it.
    it->second.text = bendScenario(test::generateScenario({.events = 9000}), detour);
    it->second.lists = test::scanWithBytes(it->second.text, false).value();
  }
  return it->second;
}

// The single pass where it applies, else the product's marker and rewrite
// passes on UTF-16 text.
ScenarioText assigned(ScenarioText text, const EventLists& lists, bool singlePass) {
  if (singlePass) return assignIdsOnePass(std::move(text), lists, 0, false).text;
  const auto plan = planIds(lists, 0, false);
  return plan ? rewriteWrapped(wrapTargets(std::move(text), lists.targets), *plan) : ScenarioText();
}

void assignDetour(benchmark::State& state, Detour detour) {
  const DetourFixture& f = detourFixture(detour);
  const bool singlePass = takesSinglePass(f.text, f.lists.targets);
  for (auto _ : state) {
    state.PauseTiming();
    ScenarioText text = f.text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(assigned(std::move(text), f.lists, singlePass));
  }
  state.counters["single_pass"] = singlePass ? 1 : 0;
}

// Namespace-scope initialisation does the registering before main starts the benchmarks; the bool
// exists only to give the lambda something to initialise.
const bool kRegistered = [] {
  for (Detour detour : kDetours) {
    benchmark::RegisterBenchmark(("BM_AssignDetour/" + std::string(detourName(detour))).c_str(),
                                 assignDetour, detour)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace rumitaku::bench

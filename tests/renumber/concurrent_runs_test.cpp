// Runs of the core on several threads at once, as a batch makes them: each
// writes what it writes alone and none leaves a temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "renumber/platform/platform.h"
#include "renumber/run.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scenario_generator.h"
#include "tests/support/temp_folder.h"

namespace rumitaku {
namespace {

using test::readBytes;
using test::RecordingNotifier;
using test::TempFolder;
using test::writeBytes;

RunOutcome runOn(const std::filesystem::path& scenario, Destination destination = NewFileBeside{}) {
  RecordingNotifier notifier;
  RenumberRequest request;
  request.startNumberText = std::u16string(1, u'0');
  request.scenarioPath = scenario;
  request.destination = std::move(destination);
  return runRenumber(request, notifier);
}

std::filesystem::path outputOf(const std::filesystem::path& scenario) {
  std::filesystem::path name = scenario.stem();
  name += "_rnm.snr";
  return scenario.parent_path() / name;
}

constexpr int kThreads = 6;
constexpr int kRounds = 4;

TEST(ConcurrentRuns, EachWritesWhatItWritesAloneAndNothingIsLeft) {
  TempFolder folder;
  std::vector<std::filesystem::path> scenarios;
  for (int file = 0; file < kThreads * 2; ++file) {
    test::ScenarioOptions options;
    options.events = file % 2 == 0 ? 6000 : 40 + file;  // the large ones are cut into parts
    options.subroutines = options.events / 20;
    scenarios.push_back(folder.path() / std::to_string(10 + file));
    scenarios.back().replace_extension(".snr");
    writeBytes(scenarios.back(), test::generateScenarioBytes(options));
  }
  std::vector<std::string> alone;
  for (const std::filesystem::path& scenario : scenarios) {
    ASSERT_EQ(runOn(scenario), RunOutcome::Succeeded);
    alone.push_back(readBytes(outputOf(scenario)));
    std::filesystem::remove(outputOf(scenario));
  }

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    // Every other round over earlier outputs: the finished file is then
    // named with a temporary name before it is renamed into place.
    for (const std::filesystem::path& scenario : scenarios) {
      if (round % 2 == 1) writeBytes(outputOf(scenario), "an earlier output\r\n");
    }
    std::vector<RunOutcome> outcomes(scenarios.size(), RunOutcome::Failed);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&, thread] {
        for (std::size_t file = static_cast<std::size_t>(thread); file < scenarios.size();
             file += kThreads) {
          outcomes[file] = runOn(scenarios[file]);
          runOn(scenarios[file], PlanOnly{});  // and one that writes nothing, beside them
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t file = 0; file < scenarios.size(); ++file) {
      EXPECT_EQ(outcomes[file], RunOutcome::Succeeded) << scenarios[file];
      EXPECT_TRUE(readBytes(outputOf(scenarios[file])) == alone[file]) << scenarios[file];
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      EXPECT_NE(entry.path().extension(), std::filesystem::path(platform::kTempSuffix))
          << entry.path();
    }
  }
}

}  // namespace
}  // namespace rumitaku

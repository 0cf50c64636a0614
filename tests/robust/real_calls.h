// What a run makes of bytes, found with the real POSIX calls in a folder of
// its own, whatever table a test has put in force meanwhile.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "renumber/platform/posix_calls.h"
#include "renumber/run.h"
#include "tests/robust/robust_support.h"

namespace rumitaku::robust {

inline std::string renumberedWithTheRealCalls(std::string_view bytes) {
  namespace sys = platform::sys;
  const sys::Calls scripted = std::exchange(sys::calls, sys::kRealCalls);
  TempFolder elsewhere;
  writeBytes(elsewhere / "a.snr", bytes);
  RecordingNotifier notifier;
  EXPECT_EQ(runRenumber({.startNumberText = u"1", .scenarioPath = elsewhere / "a.snr"}, notifier),
            RunOutcome::Succeeded);
  sys::calls = scripted;
  return readIfPresent(elsewhere / "a_rnm.snr").value_or("");
}

}  // namespace rumitaku::robust

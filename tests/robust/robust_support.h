// What the robustness tests add to tests/support: files that may be absent,
// leftover temporary files, the cursor's last state and generated scenarios.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/recording_notifier.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_folder.h"

namespace rumitaku::robust {

using rumitaku::test::RecordingNotifier;
using rumitaku::test::RowName;
using rumitaku::test::Shown;
using rumitaku::test::TempFolder;
using rumitaku::test::writeBytes;

std::optional<std::string> readIfPresent(const std::filesystem::path& path);

// The temporary files of the atomic write that are still in folder.
std::vector<std::filesystem::path> leftoverTemporaries(const std::filesystem::path& folder);

// Whether the run turned the busy cursor on or off at all, and whether its
// last word on the cursor was "off".
bool touchedCursor(const RecordingNotifier& notifier);
bool leftCursorOff(const RecordingNotifier& notifier);

// The shared generator's chain of events EV_00000, EV_00001, ... each referring
// to the one before, with padding lines of the given length, as file bytes.
std::string generatedScenario(int events, std::size_t paddingLines = 0,
                              std::size_t paddingLength = 0);

}  // namespace rumitaku::robust

// Files handed to the window other than through 参照: dropped on it, or named
// when the program starts.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace rumitaku::form {

// True for an ordinary file whose name ends in ".snr" in any case: a file the
// window accepts when it is dropped.
bool isDroppableScenario(const std::filesystem::path& path);

// The first droppable scenario among the dropped files, if any.
std::optional<std::filesystem::path> firstDroppableScenario(
    const std::vector<std::filesystem::path>& dropped);

// True when the program may start with this file chosen: any ordinary file.
// A test that cannot be made counts as false, since nothing is shown for it.
bool isStartupFile(const std::filesystem::path& path);

}  // namespace rumitaku::form

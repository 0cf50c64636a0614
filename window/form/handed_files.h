// Files handed to the window other than through 参照: dropped on it, or named
// when the program starts.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::form {

// True for an ordinary file whose name ends in ".snr" in any case: a file the
// window accepts when it is dropped.
bool isDroppableScenario(const std::filesystem::path& path);

// Every droppable scenario among the dropped files, in their order.
std::vector<std::filesystem::path> droppableScenarios(
    const std::vector<std::filesystem::path>& dropped);

// What lblFilePath shows for the chosen files: the first, and how many more
// (「a.snr ほか 2 個」).
std::u16string pathLine(std::u16string_view first, std::size_t more);

// What the window says of a file named at its start that it cannot take, in
// the words a run would give it (not there, a folder, no ordinary file, a
// look that failed); nothing for an ordinary file.
std::optional<std::u16string> refusalOfStartupFile(const std::filesystem::path& path);

// The files named when the program starts, sorted out.
struct StartFiles {
  std::vector<std::filesystem::path> chosen;  // the ordinary files, in order
  std::vector<std::u16string> refused;        // for each of the others, what a run says
};
StartFiles startFilesOf(const std::vector<std::filesystem::path>& named);

// The one warning over the window for the refused names, each after an empty
// line; empty when none was refused.
std::u16string startWarning(const StartFiles& files);

// True when the program may start with this file chosen: any ordinary file.
// A test that cannot be made counts as false, since nothing is shown for it.
bool isStartupFile(const std::filesystem::path& path);

}  // namespace rumitaku::form

// Windows only: the form in which platform_windows.cpp hands a path to the
// file calls. Internal; its own header so that the tests can reach it.
#pragma once

#include <filesystem>
#include <string>

namespace rumitaku::platform {

// Past the classic limit of MAX_PATH the full path with the \\?\ prefix
// (\\?\UNC\ for a share), which lifts the limit; shorter paths as given, since
// the prefix also turns off the usual reading of a path (trailing dots and
// blanks, "." and ".."). Also used for the paths of temporary files.
std::wstring forFileCalls(const std::filesystem::path& path);

}  // namespace rumitaku::platform

// How the file system compares the names in one folder.
#pragma once

#include <filesystem>

namespace rumitaku::cli {

// Whether the folder of the existing file takes names that differ only in
// letter case for one name: always on Windows; elsewhere when the file answers
// to its name in the other case as well (FAT, exFAT, case-folding folders).
bool foldsCase(const std::filesystem::path& existingFile);

// The name as such a folder compares it.
std::filesystem::path::string_type caseFolded(std::filesystem::path::string_type name);

// The key by which a folder's scenarios run: the name with its letters in lower
// case, so that case plays no part (a_b.snr, ab.snr, dup.snr, Upper.SNR).
std::filesystem::path::string_type nameOrderKey(std::filesystem::path::string_type name);

}  // namespace rumitaku::cli

#include <system_error>
#include <utility>

#include "cli/name_case.h"

namespace rumitaku::cli {
namespace {

char otherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

bool foldsCase(const std::filesystem::path& existingFile) {
  std::string flipped = existingFile.filename().native();
  for (char& c : flipped) c = otherCase(c);
  if (flipped == existingFile.filename().native()) return false;  // no letter to tell by
  std::error_code error;
  return std::filesystem::equivalent(existingFile, existingFile.parent_path() / flipped, error);
}

// The letters such file systems fold for certain; others stay as they are.
std::string caseFolded(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// Lower case is what caseFolded gives here.
std::string nameOrderKey(std::string name) { return caseFolded(std::move(name)); }

}  // namespace rumitaku::cli

// What the robustness tests share: folders, files, a recording notifier and
// generated scenarios.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renumber/types.h"

namespace rumitaku::robust {

// A fresh folder under the system's temporary folder, removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::optional<std::string> readIfPresent(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::string_view bytes);

// The temporary files of the atomic write that are still in folder.
std::vector<std::filesystem::path> leftoverTemporaries(const std::filesystem::path& folder);

struct Message {
  std::u16string text;
  MessageIcon icon;
};

class RecordingNotifier : public Notifier {
 public:
  void showMessage(const std::u16string& text, MessageIcon icon) override {
    messages.push_back({text, icon});
  }
  void setBusy(bool on) override { busy.push_back(on); }

  std::vector<Message> messages;
  std::vector<bool> busy;
};

// A scenario in code page 932 with CR LF: a header section, then events
// EV_00000, EV_00001, ... each referring to the one before, and padding lines
// of the given length inside the section so that the file can be made large.
std::string generatedScenario(int events, std::size_t paddingLines = 0,
                              std::size_t paddingLength = 0);

}  // namespace rumitaku::robust

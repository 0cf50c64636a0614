// A Notifier that records what a run shows, in order, as readable lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renumber/run.h"

namespace rumitaku::test {

struct Shown {
  std::u16string text;
  MessageIcon icon;
};

class RecordingNotifier : public Notifier {
 public:
  void showMessage(const std::u16string& text, MessageIcon icon) override {
    messages.push_back({text, icon});
    events.push_back(iconName(icon));
  }
  void setBusy(bool on) override { events.push_back(on ? "busy on" : "busy off"); }
  // The box as the run's end shows it by default, and the report itself.
  void showReport(const RunReport& shown) override {
    Notifier::showReport(shown);
    report = shown;
  }

  static const char* iconName(MessageIcon icon) {
    switch (icon) {
      case MessageIcon::Warning:
        return "warning";
      case MessageIcon::Information:
        return "information";
      case MessageIcon::None:
        return "failure";
    }
    return "?";
  }

  std::vector<std::string> events;  // "busy on", "warning", "busy off", ...
  std::vector<Shown> messages;
  std::optional<RunReport> report;
};

}  // namespace rumitaku::test

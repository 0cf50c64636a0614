// Scenario files for the pipeline tests, written as the events they hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rumitaku::test {

struct Event {
  std::string name;                // the bytes between the tab and " {"
  std::vector<std::string> logic;  // lines inside Logic, without indentation
  bool subroutine = false;
};

// A head that names the first event, the section with the events, a tail;
// every line ended by eol.
inline std::string scenarioOf(const std::vector<Event>& events, std::string_view eol = "\r\n",
                              std::string_view first = "E1") {
  const std::string end(eol);
  std::string text = "Head {" + end + "\tFirst : " + std::string(first) + end + "}" + end +
                     "ConditionalEvent {" + end;
  for (const Event& event : events) {
    text += "\t" + event.name + " {" + end;
    if (event.subroutine) text += "\t\tSubRoutine\t: YES" + end;
    text += "\t\tCondition {" + end + "\t\t}" + end + "\t\tLogic {" + end;
    for (const std::string& line : event.logic) text += "\t\t\t" + line + end;
    text += "\t\t}" + end + "\t}" + end;
  }
  text += "}" + end;
  return text;
}

}  // namespace rumitaku::test

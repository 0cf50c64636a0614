// What the window's boxes show of a run: the count line under a success, long
// paths broken, and nothing else changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "renumber/messages.h"
#include "window/form/form_run.h"
#include "window/form/message_lines.h"
#include "window/form/run_messages.h"

namespace rumitaku::form {
namespace {

// Drives RunMessages, which stands between a run and the window, and checks what reaches the
// window behind it. A success is held back and arrives as one box by the time finish returns;
// warnings and failures go through in order with long paths broken. RecordingWindow takes the
// window's place and keeps boxes, busy changes and summaries apart, so a test can also see that
// nothing extra was sent. The last test goes through startRun with a scenario on disk.
struct Shown {
  std::u16string text;
  MessageIcon icon;
  bool operator==(const Shown&) const = default;
};

class RecordingWindow final : public Notifier {
 public:
  void showMessage(const std::u16string& text, MessageIcon icon) override {
    boxes.push_back({text, icon});
  }
  void setBusy(bool on) override { busy.push_back(on); }
  // Only counted: the count line belongs in the success box, so the tests that look at this number
  // expect zero.
  void showSummary(const RunSummary&) override { ++summaries; }
  std::vector<Shown> boxes;
  std::vector<bool> busy;
  int summaries = 0;
};

std::u16string successOf(const std::u16string& path) {
  return std::u16string(kSuccessHead) + path + std::u16string(kSuccessTail);
}

TEST(RunMessages, SuccessGetsTheCountLineUnderItsTwoLines) {
  struct Case {
    RunSummary summary;
    std::u16string countLine;
  };
  // Three wordings: a range for several IDs, a single ID for one, and a sentence without any ID
  // when nothing was renumbered.
  const Case cases[] = {
      {{.renumbered = 2, .firstId = u"CE_0001", .lastId = u"CE_0002", .keptSubroutines = 1},
       u"条件イベント 2 個を CE_0001〜CE_0002 に振り直しました（名前をそのまま残したサブルーチン 1 "
       u"個）。"},
      {{.renumbered = 1, .firstId = u"CE_0005", .lastId = u"CE_0005"},
       u"条件イベント 1 個を CE_0005 に振り直しました（名前をそのまま残したサブルーチン 0 個）。"},
      {{}, u"条件イベントが見つからなかったため、IDは1つも変わっていません。"},
  };
  for (const Case& c : cases) {
    RecordingWindow window;
    RunMessages messages(window);
    messages.showMessage(successOf(u"/tmp/a_rnm.snr"), MessageIcon::Information);
    EXPECT_TRUE(window.boxes.empty()) << "the box waits for its count line";
    messages.showSummary(c.summary);
    messages.finish();
    EXPECT_EQ(window.boxes,
              (std::vector<Shown>{{successOf(u"/tmp/a_rnm.snr") + u"\r\n" + c.countLine,
                                   MessageIcon::Information}}));
    // Ties the text written out above to summaryLine, so box and console cannot drift apart
    // unnoticed.
    EXPECT_EQ(c.countLine, summaryLine(c.summary, false)) << "the console's own line";
  }
}

TEST(RunMessages, WarningsAndFailuresPassAsTheyCameWithLongPathsBroken) {
  RecordingWindow window;
  RunMessages messages(window);
  messages.setBusy(true);
  messages.showMessage(std::u16string(kNoScenarioPath), MessageIcon::Warning);
  // 82 characters in all. The break comes after the second slash, so the first part has 1 + 40 + 1
  // = 42 and the name after it 40.
  const std::u16string longPath = u"/" + std::u16string(40, u'a') + u"/" + std::u16string(40, u'b');
  messages.showMessage(std::u16string(kUnexpectedFailure) + u"\r\n" + longPath, MessageIcon::None);
  messages.setBusy(false);
  messages.finish();
  EXPECT_EQ(window.boxes,
            (std::vector<Shown>{{std::u16string(kNoScenarioPath), MessageIcon::Warning},
                                {std::u16string(kUnexpectedFailure) + u"\r\n/" +
                                     std::u16string(40, u'a') + u"/\r\n" + std::u16string(40, u'b'),
                                 MessageIcon::None}}));
  EXPECT_EQ(window.busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(window.summaries, 0);
}

TEST(RunMessages, SuccessWithoutACountLineIsStillShown) {
  RecordingWindow window;
  RunMessages messages(window);
  messages.showMessage(successOf(u"x"), MessageIcon::Information);
  // No summary came, so finish has to release the held box on its own.
  messages.finish();
  EXPECT_EQ(window.boxes, (std::vector<Shown>{{successOf(u"x"), MessageIcon::Information}}));
}

// The whole way from the start button: a real scenario in a real folder.
TEST(RunMessages, StartRunShowsOneSuccessBoxWithTheCountLine) {
  // The clock's tick count in the name keeps repeated runs out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("rumitaku-form-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path scenario = folder / "scene.snr";
  // The unnamed stream closes at the end of this statement, so the file is complete before
  // startRun reads it. Binary mode keeps the CR LF ends as written.
  std::ofstream(scenario, std::ios::binary)
      << "ConditionalEvent {\r\n"
         "\tEV_OPEN {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext\t: "
         "EV_CLOSE\r\n\t\t}\r\n\t}\r\n"
         "\tEV_CLOSE {\r\n\t\tCondition {\r\n\t\t\tAfter\t: EV_OPEN\r\n\t\t}\r\n\t\tLogic "
         "{\r\n\t\t}\r\n\t}\r\n"
         "}\r\n";
  RecordingWindow window;
  const RunOutcome outcome =
      startRun({.startNumberText = u"0010", .filePath = scenario.u16string()}, window);
  EXPECT_EQ(outcome, RunOutcome::Succeeded);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].icon, MessageIcon::Information);
  // The temporary folder's length differs between machines, so the expected text goes through the
  // same breaking. Start number 0010 and two events give CE_0010 to CE_0011.
  EXPECT_EQ(window.boxes[0].text,
            brokenAtPathSeparators(successOf(displayPath(folder / "scene_rnm.snr")) +
                                   u"\r\n条件イベント 2 個を CE_0010〜CE_0011 に振り直しました"
                                   u"（名前をそのまま残したサブルーチン 0 個）。"));
  EXPECT_EQ(window.summaries, 0) << "the count line is in the box, not a second message";
  EXPECT_FALSE(window.busy.back());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rumitaku::form

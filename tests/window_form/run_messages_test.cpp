// What the window's boxes show of a run: the count line under a success and
// its details, lines broken where they do not fit, and nothing else changed.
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
#include "window/form/message_window.h"
#include "window/form/run_messages.h"

namespace rumitaku::form {
namespace {

struct Shown {
  std::u16string text;  // as the box shows it
  MessageIcon icon;
  bool operator==(const Shown&) const = default;
};

// A box of sixty characters, each one wide.
constexpr std::size_t kWidth = 60;

class RecordingWindow final : public MessageWindow {
 public:
  void showMessage(const std::u16string& text, MessageIcon icon) override {
    boxes.push_back({text, icon});
  }
  void setBusy(bool on) override { busy.push_back(on); }
  void showReport(const RunReport&) override { ++reports; }
  void showBox(const BoxMessage& box) override {
    boxes.push_back({box.shown, box.icon});
    shown.push_back(box);
  }
  bool fitsMessageLine(std::u16string_view line) const override { return line.size() <= kWidth; }
  std::vector<Shown> boxes;
  std::vector<BoxMessage> shown;
  std::vector<bool> busy;
  int reports = 0;  // reaching the window past RunMessages
};

std::u16string successOf(const std::u16string& path) {
  return std::u16string(kSuccessHead) + path + std::u16string(kSuccessTail);
}

TEST(RunMessages, SuccessGetsTheCountLineUnderItsTwoLinesAndTheDetails) {
  struct Case {
    RunSummary summary;
    std::u16string countLine;
    std::u16string details;
  };
  const Case cases[] = {
      {{.renumbered = 2,
        .firstId = u"CE_0001",
        .lastId = u"CE_0002",
        .keptSubroutines = 1,
        .plan = {{.oldName = u"E1", .newId = u"CE_0001", .places = 2},
                 {.oldName = u"E2", .newId = u"CE_0002", .places = 1}},
        .keptNames = {u"SUB"},
        .replacedEarlierOutput = true},
       u"条件イベント 2 個を CE_0001〜CE_0002 に振り直しました（名前をそのまま残したサブルーチン 1 "
       u"個）。",
       u"同じ名前の古いファイルを置き換えました。\r\nE1 → CE_0001（2 か所）\r\nE2 → "
       u"CE_0002（1 か所）\r\n名前をそのまま残したサブルーチン：\r\nSUB（そのまま）"},
      {{.renumbered = 1,
        .firstId = u"CE_0005",
        .lastId = u"CE_0005",
        .plan = {{.oldName = u"EV", .newId = u"CE_0005", .places = 0}}},
       u"条件イベント 1 個を CE_0005 に振り直しました（名前をそのまま残したサブルーチン 0 個）。",
       u"EV → CE_0005（0 か所）"},
      {{}, u"条件イベントが見つからなかったため、IDは1つも変わっていません。", u""},
  };
  for (const Case& c : cases) {
    RecordingWindow window;
    RunMessages messages(window);
    messages.showReport({.outcome = RunOutcome::Succeeded,
                         .newFile = std::filesystem::path("/tmp/a_rnm.snr"),
                         .summary = c.summary,
                         .problem = {}});
    ASSERT_EQ(window.shown.size(), 1u);
    const BoxMessage& box = window.shown[0];
    EXPECT_EQ(box.whole, successOf(u"/tmp/a_rnm.snr") + u"\r\n" + c.countLine);
    EXPECT_EQ(box.shown, box.whole) << "every line fits";
    EXPECT_EQ(box.details, c.details);
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(c.countLine, summaryLine(c.summary, NewFileBeside{})) << "the console's own line";
  }
}

TEST(RunMessages, CopiedTextIsTheWholeTextThenTheDetails) {
  EXPECT_EQ(copiedText({.shown = u"a\r\nb", .whole = u"ab", .details = u"d1\r\nd2"}),
            u"ab\r\n\r\nd1\r\nd2");
  EXPECT_EQ(copiedText({.shown = u"a\r\nb", .whole = u"ab", .details = u""}), u"ab");
}

TEST(RunMessages, FirstLinesOfLongDetailsSayHowManyMore) {
  EXPECT_EQ(firstLinesOf(u"1\r\n2\r\n3", 3), u"1\r\n2\r\n3");
  EXPECT_EQ(firstLinesOf(u"1\r\n2\r\n3\r\n4\r\n5", 2),
            u"1\r\n2\r\n…ほか 3 行（Ctrl+C ですべてコピーできます）");
}

TEST(RunMessages, WarningsAndFailuresPassAsTheyCameWithLongLinesBroken) {
  RecordingWindow window;
  const std::u16string longPath = u"/" + std::u16string(40, u'a') + u"/" + std::u16string(40, u'b');
  RunMessages messages(window, {longPath});
  messages.setBusy(true);
  messages.showReport(
      {.outcome = RunOutcome::Rejected, .newFile = {}, .summary = {}, .problem = NoScenarioPath{}});
  messages.showMessage(std::u16string(kUnexpectedFailure) + u"\r\n「" + longPath + u"」",
                       MessageIcon::None);
  messages.setBusy(false);
  EXPECT_EQ(window.boxes,
            (std::vector<Shown>{
                {std::u16string(kNoScenarioPath), MessageIcon::Warning},
                {std::u16string(kUnexpectedFailure) + u"\r\n「/" + std::u16string(40, u'a') +
                     u"/\r\n" + std::u16string(40, u'b') + u"」",
                 MessageIcon::None}}));
  EXPECT_EQ(window.busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(window.reports, 0);
}

// Success is what the report says, whatever box a message had: an
// information box on its own is shown as it is, with no count line.
TEST(RunMessages, AnInformationBoxOnItsOwnIsShownAsItIs) {
  RecordingWindow window;
  RunMessages messages(window);
  messages.showMessage(successOf(u"x"), MessageIcon::Information);
  EXPECT_EQ(window.boxes, (std::vector<Shown>{{successOf(u"x"), MessageIcon::Information}}));
}

std::vector<std::u16string> linesOf(const std::u16string& text) {
  std::vector<std::u16string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u"\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::u16string::npos) return lines;
    start = end + 2;
  }
}

// The whole way from the start button: a real scenario in a real folder,
// twice, so that the second run replaces the first one's file.
TEST(RunMessages, StartRunShowsOneSuccessBoxWithTheCountLineAndTheDetails) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("rumitaku-form-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path scenario = folder / "scene.snr";
  std::ofstream(scenario, std::ios::binary)
      << "ConditionalEvent {\r\n"
         "\tEV_OPEN {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext\t: "
         "EV_CLOSE\r\n\t\t}\r\n\t}\r\n"
         "\tEV_CLOSE {\r\n\t\tCondition {\r\n\t\t\tAfter\t: EV_OPEN\r\n\t\t}\r\n\t\tLogic "
         "{\r\n\t\t}\r\n\t}\r\n"
         "}\r\n";
  // Each name's places with their lines: EV_OPEN at its own and at After, EV_CLOSE at Next and its
  // own.
  const std::u16string plan =
      u"EV_OPEN → CE_0010（2 か所：行 2, 11）\r\nEV_CLOSE → CE_0011（2 か所：行 6, 9）";
  for (const std::u16string& details :
       {plan, u"同じ名前の古いファイルを置き換えました。\r\n" + plan}) {
    RecordingWindow window;
    const RunOutcome outcome =
        startRun({.startNumberText = u"0010", .filePath = scenario.u16string()}, window);
    EXPECT_EQ(outcome, RunOutcome::Succeeded);
    ASSERT_EQ(window.shown.size(), 1u);
    const BoxMessage& box = window.shown[0];
    EXPECT_EQ(box.icon, MessageIcon::Information);
    const std::u16string output = displayPath(folder / "scene_rnm.snr");
    EXPECT_EQ(box.whole, successOf(output) +
                             u"\r\n条件イベント 2 個を CE_0010〜CE_0011 に振り直しました"
                             u"（名前をそのまま残したサブルーチン 0 個）。");
    EXPECT_EQ(box.details, details);
    // Broken where a line does not fit, and the path whole on a line of its own.
    std::u16string joined;
    bool pathWhole = false;
    for (const std::u16string& line : linesOf(box.shown)) {
      EXPECT_LE(line.size(), kWidth) << "a line that fits";
      pathWhole = pathWhole || line.find(output) != std::u16string::npos;
      joined += line;
    }
    // Whole where the path and the words after it fit a line, as in most temporary folders.
    if (output.size() + 5 <= kWidth) {
      EXPECT_TRUE(pathWhole);
    }
    std::u16string whole = box.whole;
    std::erase(whole, u'\r');
    std::erase(whole, u'\n');
    EXPECT_EQ(joined, whole) << "only line ends are added";
    EXPECT_EQ(window.reports, 0) << "the count line is in the box, not a second message";
    EXPECT_FALSE(window.busy.back());
  }
  std::filesystem::remove_all(folder);
}

// Nine thousand events: every one is in the details, and a box that does not
// scroll shows its first rows and says how many more there are.
TEST(RunMessages, NineThousandEventsGiveDetailsABoxCanShow) {
  RunSummary summary{.renumbered = 9000, .firstId = u"CE_0000", .lastId = u"CE_8999"};
  for (int i = 0; i < 9000; ++i) {
    const std::string id = std::to_string(10000 + i).substr(1);
    summary.plan.push_back({.oldName = u"EV_" + std::u16string(id.begin(), id.end()),
                            .newId = u"CE_" + std::u16string(id.begin(), id.end()),
                            .places = 1});
  }
  RecordingWindow window;
  RunMessages messages(window);
  messages.showReport({.outcome = RunOutcome::Succeeded,
                       .newFile = std::filesystem::path("/tmp/a_rnm.snr"),
                       .summary = summary,
                       .problem = {}});
  ASSERT_EQ(window.shown.size(), 1u);
  const std::vector<std::u16string> rows = linesOf(window.shown[0].details);
  ASSERT_EQ(rows.size(), 9000u);
  EXPECT_EQ(rows.back(), u"EV_8999 → CE_8999（1 か所）");
  const std::vector<std::u16string> firstRows = linesOf(firstLinesOf(window.shown[0].details, 30));
  ASSERT_EQ(firstRows.size(), 31u);
  EXPECT_EQ(firstRows[29], u"EV_0029 → CE_0029（1 か所）");
  EXPECT_EQ(firstRows[30], u"…ほか 8970 行（Ctrl+C ですべてコピーできます）");
}

}  // namespace
}  // namespace rumitaku::form

/*
 * Runs runRenumber on real files in a temporary folder and checks the outcome, the notifier's
 * events in order, the message text and what the folder holds afterwards. The shared fixture
 * writes a.snr before each test and compares it again at the end, so every test here also shows
 * that the scenario stayed as it was. Table-driven suites build on that fixture, and several add a
 * second scenario, b.snr, with an older output beside it. The place of the warning among the
 * cursor events separates the kinds of rejection: with no cursor event at all, under the busy
 * cursor, or after it is off.
 */
#include "renumber/run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "tests/support/row_name.h"

#include "renumber/messages.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/temp_folder.h"

namespace rumitaku {
namespace {

using Events = std::vector<std::string>;
using test::readBytes;
using test::RecordingNotifier;
using test::TempFolder;
using test::writeBytes;

// E1, the subroutine SB and E2, with references to them elsewhere.
constexpr std::string_view kScenario =
    "Head {\r\n\tFirst : E1\r\n}\r\n"
    "ConditionalEvent {\r\n"
    "\tE1 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tCall : SB\r\n\t\t\tNext : "
    "E2\r\n\t\t}\r\n\t}\r\n"
    "\tSB {\r\n\t\tSubRoutine\t: YES\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "\tE2 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\t\x95\x5c : E1\r\n\t\t}\r\n\t}\r\n"
    "}";

// Numbers go only to the events being renamed: SB keeps its name and uses up none, so E2 becomes
// CE_0002. The two-byte character ending in 0x5C passes through unchanged. The last line gains a
// \r\n that the scenario lacks.
constexpr std::string_view kRenumbered =
    "Head {\r\n\tFirst : CE_0001\r\n}\r\n"
    "ConditionalEvent {\r\n"
    "\tCE_0001 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tCall : SB\r\n\t\t\tNext : "
    "CE_0002\r\n\t\t}\r\n\t}\r\n"
    "\tSB {\r\n\t\tSubRoutine\t: YES\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "\tCE_0002 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\t\x95\x5c : "
    "CE_0001\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

// The recorder collects events and messages for as long as the fixture lives. The tests compare
// the complete list, so each makes a single run.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { writeBytes(scenario(), kScenario); }

  std::filesystem::path scenario() const { return folder / "a.snr"; }
  // The name drops its last four characters, .snr, and gains _rnm.snr.
  std::filesystem::path output() const { return folder / "a_rnm.snr"; }

  // Without dryRun the request keeps its default destination, which writes the new file beside the
  // scenario; PlanOnly replaces it.
  RunOutcome run(std::u16string_view start, std::filesystem::path path,
                 bool replaceSubroutines = false, bool dryRun = false) {
    RenumberRequest request;
    request.startNumberText = std::u16string(start);
    request.scenarioPath = std::move(path);
    request.replaceSubroutines = replaceSubroutines;
    if (dryRun) request.destination = PlanOnly{};
    return runRenumber(request, notifier);
  }

  // GoogleTest's ASSERT macros work only in functions returning void, so this one uses EXPECT and
  // continues after a failure. The check for an empty list then keeps front() from being called on
  // it.
  std::u16string onlyMessage() const {
    EXPECT_EQ(notifier.messages.size(), 1u);
    return notifier.messages.empty() ? u"" : notifier.messages.front().text;
  }

  // Runs after failed test bodies too. Tests that need other contents write them under another
  // name, because changing a.snr would fail here.
  void TearDown() override { EXPECT_EQ(readBytes(scenario()), kScenario) << "scenario changed"; }

  TempFolder folder;
  RecordingNotifier notifier;
};

TEST_F(RunTest, WritesTheRenumberedFileBesideTheScenario) {
  EXPECT_EQ(run(u"1", scenario()), RunOutcome::Succeeded);
  EXPECT_EQ(readBytes(output()), kRenumbered);
  // The box comes after the cursor is off, so the user does not meet it under a busy cursor.
  EXPECT_EQ(notifier.events, (Events{"busy on", "busy off", "information"}));
  EXPECT_EQ(onlyMessage(),
            u"条件イベントIDを整列させたファイルを生成しました。\r\n新しいファイルは " +
                output().u16string() + u" です。");
  // The exact listing also shows that no temporary file stays behind.
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
}

// Leading zeros do not matter: 0001 gives the same bytes as 1.
TEST_F(RunTest, ReplacesAnOlderOutput) {
  writeBytes(output(), "old");
  EXPECT_EQ(run(u"0001", scenario()), RunOutcome::Succeeded);
  EXPECT_EQ(readBytes(output()), kRenumbered);
}

// The last two members have defaults, so rows whose message stands alone can leave them out.
struct RejectionRow {
  const char* name;
  std::u16string_view start;
  const char* path;  // relative to the folder; nullptr for no path
  std::u16string_view message;
  // Whether a line naming the path follows the message, and what follows the name.
  bool named = false;
  std::u16string_view afterName = u"";
};

// The rows for the start number use the existing a.snr, and those for the path use the valid start
// 0000, so each has one reason to be rejected. 9999.5 rounds to 10000, one past the limit.
const RejectionRow kRejectionRows[] = {
    {"StartBelowZero", u"-1", "a.snr", kStartNumberOutOfRange},
    {"StartAboveTheLimit", u"10000", "a.snr", kStartNumberOutOfRange},
    {"HalfRoundsPastTheLimit", u"9999.5", "a.snr", kStartNumberOutOfRange},
    {"NoPath", u"0000", nullptr, kNoScenarioPath},
    {"NoFile", u"0000", "missing.snr", kScenarioMissing, true},
    {"FolderIsNoFile", u"0000", "sub.snr", kScenarioMissing, true,
     u"はフォルダーです。シナリオファイル（.snr）を選んでください。"},
};

// RunTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RejectionTest : public RunTest, public ::testing::WithParamInterface<RejectionRow> {};

TEST_P(RejectionTest, WarnsWithoutTouchingTheCursorOrWriting) {
  // Created for every row, though only one names it, so that a single expected listing fits them
  // all.
  std::filesystem::create_directory(folder / "sub.snr");
  const RejectionRow& row = GetParam();
  EXPECT_EQ(run(row.start, row.path ? folder / row.path : std::filesystem::path()),
            RunOutcome::Rejected);
  EXPECT_EQ(notifier.events, (Events{"warning"}));
  std::u16string expected(row.message);
  // The path is joined only for named rows, because row.path is null in the NoPath row.
  if (row.named)
    expected += u"\r\n「" + (folder / row.path).u16string() + u"」" + std::u16string(row.afterName);
  EXPECT_EQ(onlyMessage(), expected);
  EXPECT_EQ(folder.listing(), "a.snr sub.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, RejectionTest, ::testing::ValuesIn(kRejectionRows), test::RowName());

// Two events from 9999 would need 9999 and 10000. The highest start that fits is 9998, which the
// message offers.
TEST_F(RunTest, LimitWarnsThenRestoresTheCursorAndKeepsTheOldOutput) {
  writeBytes(output(), "old");
  EXPECT_EQ(run(u"9999", scenario()), RunOutcome::Rejected);
  EXPECT_EQ(notifier.events, (Events{"busy on", "warning", "busy off"}));
  EXPECT_EQ(onlyMessage(), std::u16string(kLimitExceeded) +
                               u"\r\n振り直す条件イベントは 2 個です。開始番号を 9998 "
                               u"以下にすると収まります。");
  EXPECT_EQ(readBytes(output()), "old");
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
}

// A window whose message box fails while the cursor is busy: the run still
// ends with the cursor off, and says so through its failure path.
class MessageBoxThatFailsOnce : public RecordingNotifier {
 public:
  // Records before throwing, so the failed warning still appears among the events. The exchange
  // clears the flag in the same step, and later calls return normally.
  void showMessage(const std::u16string& text, MessageIcon icon) override {
    RecordingNotifier::showMessage(text, icon);
    if (std::exchange(failNext, false)) throw std::runtime_error("no message box");
  }
  bool failNext = true;
};

TEST_F(RunTest, AMessageBoxThatFailsUnderTheBusyCursorLeavesItOff) {
  MessageBoxThatFailsOnce window;
  RenumberRequest request;
  request.startNumberText = u"9999";
  request.scenarioPath = scenario();
  // The same start gives Rejected when the box works; the exception from the box turns the outcome
  // into Failed.
  EXPECT_EQ(runRenumber(request, window), RunOutcome::Failed);
  EXPECT_EQ(window.events, (Events{"busy on", "warning", "busy off", "failure"}));
}

// Two events of the usual shape, named first and second.
std::string twoEvents(std::string_view first, std::string_view second) {
  const auto event = [](std::string_view name) {
    return "\t" + std::string(name) +
           " {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n";
  };
  return "ConditionalEvent {\r\n" + event(first) + event(second) + "}\r\n";
}

// The bytes are an owning string because twoEvents builds them at run time; a view would outlive
// the temporary it points to.
struct ConflictRow {
  const char* name;
  std::string scenarioBytes;
  std::u16string_view message;
};

// In the second row E1 is the start of E10, so replacing the text E1 would also change part of the
// other name.
const ConflictRow kConflictRows[] = {
    {"SameNameTwice", twoEvents("E1", "E1"),
     u"条件イベント名「E1」が複数あるため、正しく置き換えられません。作業を中止します。\r\n"
     u"この名前の条件イベントは 2行目と8行目 にあります。名前が重ならないように変えてから、もう一度"
     u"実行してください。"},
    {"NameInsideName", twoEvents("E1", "E10"),
     u"条件イベント名「E1」が「E10」の一部と重なるため、正しく置き換えられません。作業を中止します"
     u"。\r\n「E1」は 2行目、「E10」は "
     u"8行目の条件イベントです。一方の名前がもう一方に含まれないよう"
     u"に変えてから、もう一度実行してください。"},
    // A, then the wrapped ●● inside A●● forms a new wrapped A that nothing consumes.
    {"MarkerLeftOver", twoEvents("A", "\x81\x9c\x81\x9c") + "A\x81\x9c\x81\x9c\r\n",
     u"置き換えの目印「■▲●」が新しいファイルに残るため、条件イベント名を正しく置き換えられません。"
     u"作業を中止します。"},
};

class ConflictTest : public RunTest, public ::testing::WithParamInterface<ConflictRow> {};

// The conflict shows up only while the scenario is being processed, hence the warning between the
// two cursor events. The old output has to survive it.
TEST_P(ConflictTest, WarnsLikeTheLimitAndWritesNothing) {
  const ConflictRow& row = GetParam();
  writeBytes(folder / "b.snr", row.scenarioBytes);
  writeBytes(folder / "b_rnm.snr", "old");
  EXPECT_EQ(run(u"1", folder / "b.snr"), RunOutcome::Rejected);
  EXPECT_EQ(notifier.events, (Events{"busy on", "warning", "busy off"}));
  EXPECT_EQ(onlyMessage(), row.message);
  EXPECT_EQ(readBytes(folder / "b_rnm.snr"), "old");
  EXPECT_EQ(folder.listing(), "a.snr b.snr b_rnm.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, ConflictTest, ::testing::ValuesIn(kConflictRows), test::RowName());

struct FailureRow {
  const char* name;
  std::u16string_view start;
  std::string_view scenarioBytes;
  Events events;
  std::u16string_view described;  // a part of the description
};

// 9e99 does not fit a 32-bit integer, so it is a failure, whereas 10000 can be read and is
// rejected as out of range. Its events show that the failure path turns the cursor off even when
// it was never on. The other row fails later, where a brace stands in place of the event's name.
const FailureRow kFailureRows[] = {
    {"StartOutsideInt32", u"9e99", kScenario, {"busy off", "failure"}, u"9e99"},
    {"EventStartingWithItsBrace",
     u"0",
     "ConditionalEvent {\r\n{\r\nCondition {\r\nLogic\r\n",
     {"busy on", "busy off", "failure"},
     u"「{」"},
};

class FailureTest : public RunTest, public ::testing::WithParamInterface<FailureRow> {};

// Only a part of the description is compared, so the rest of its wording can change without
// touching these rows.
TEST_P(FailureTest, ReportsTheFailureOnceAndWritesNothing) {
  const FailureRow& row = GetParam();
  writeBytes(folder / "b.snr", row.scenarioBytes);
  EXPECT_EQ(run(row.start, folder / "b.snr"), RunOutcome::Failed);
  EXPECT_EQ(notifier.events, row.events);
  const std::u16string message = onlyMessage();
  EXPECT_TRUE(message.starts_with(u"想定外エラー。残念。\r\n"));
  EXPECT_NE(message.find(row.described), std::u16string::npos);
  EXPECT_EQ(folder.listing(), "a.snr b.snr");
  // The fixture's final comparison covers a.snr alone, so b.snr is compared here.
  EXPECT_EQ(readBytes(folder / "b.snr"), row.scenarioBytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureTest, ::testing::ValuesIn(kFailureRows), test::RowName());

// What the run declines on purpose: a warning once the cursor is off, a first
// line saying what is wrong and the reason after it, nothing written.
struct RefusalRow {
  const char* name;
  std::string_view scenarioBytes;
  std::u16string_view firstLine;
  std::u16string_view reason;
};

// The bytes quoted are the first pair that cannot be read, not always the first in the file. In
// the EUC-JP row 0xA5 is a complete one-byte character, so 0xEB 0xA5 is the pair reported. In the
// UTF-8 row 0xE3 0x81 reads as a character, and 0x82 then takes the carriage return as its second
// byte.
const RefusalRow kRefusalRows[] = {
    {"UndecodableBytes", "ok\r\n\x85\x40\r\n",
     u"シナリオファイルの2行目に、シフトJIS（コードページ932）の文字として読めないバイト列（0x85 "
     u"0x40）があります。",
     u"読めないバイトを別の文字に置き換えることはしないため、処理できません。"
     u"ほかの文字コードで保存したファイルならシフトJIS（コードページ932）で保存し直し、"
     u"そうでなければその行の文字を直してから、もう一度実行してください。"},
    {"EucJpText", "\xa5\xeb\xa5\xdf\xa5\xbf\xa5\xaf\r\n",
     u"シナリオファイルの1行目に、シフトJIS（コードページ932）の文字として読めないバイト列（0xEB "
     u"0xA5）があります。",
     u"このファイルはEUC-JPで保存されているようです。シフトJIS（コードページ932）で保存し直してくだ"
     u"さい。"},
    {"Utf8Text", "\xe3\x81\x82\r\n",
     u"シナリオファイルの1行目に、シフトJIS（コードページ932）の文字として読めないバイト列（0x82 "
     u"0x0D）があります。",
     u"このファイルはUTF-8で保存されているようです。シフトJIS（コードページ932）で保存し直してくだ"
     u"さい。"},
    {"ByteOne", "a\r\nb\x01\r\n", u"シナリオファイルの2行目に制御文字 0x01 があります。",
     u"この文字を含むファイルは正しく処理できません。"},
};

class RefusalTest : public RunTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(RefusalTest, WarnsWithWhatIsWrongThenWhyAndWritesNothing) {
  const RefusalRow& row = GetParam();
  writeBytes(folder / "b.snr", row.scenarioBytes);
  writeBytes(folder / "b_rnm.snr", "old");
  EXPECT_EQ(run(u"0", folder / "b.snr"), RunOutcome::Rejected);
  // Unlike a name conflict, the warning comes after the cursor is off.
  EXPECT_EQ(notifier.events, (Events{"busy on", "busy off", "warning"}));
  EXPECT_EQ(onlyMessage(), std::u16string(row.firstLine) + u"\r\n" + std::u16string(row.reason));
  EXPECT_EQ(readBytes(folder / "b_rnm.snr"), "old");
  EXPECT_EQ(folder.listing(), "a.snr b.snr b_rnm.snr");
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusalTest, ::testing::ValuesIn(kRefusalRows), test::RowName());

TEST_F(RunTest, OutputNameHeldByAFolderFailsAndLeavesNoStrayFile) {
  // A folder under the output's name keeps the new file from taking its place, so the run fails at
  // its last step. The a_rnm.snr in the listing is that folder.
  std::filesystem::create_directory(output());
  EXPECT_EQ(run(u"0", scenario()), RunOutcome::Failed);
  EXPECT_EQ(notifier.events, (Events{"busy on", "busy off", "failure"}));
  EXPECT_EQ(folder.listing(), "a.snr a_rnm.snr");
  EXPECT_TRUE(std::filesystem::is_directory(output()));
}

// The name "abc" once gave ext_rnm.snr in the parent folder, over what stood there.
TEST_F(RunTest, ANameTooShortForTheRuleWritesNothingAnywhere) {
  // Cutting four characters from a path ending in ext/abc also takes the separator and leaves ext,
  // which is how the name fell into the parent folder.
  std::filesystem::create_directory(folder / "ext");
  writeBytes(folder / "ext" / "abc", kScenario);
  writeBytes(folder / "ext_rnm.snr", "someone else's file\r\n");
  EXPECT_EQ(run(u"0", folder / "ext" / "abc"), RunOutcome::Failed);
  EXPECT_EQ(notifier.events, (Events{"busy on", "busy off", "failure"}));
  EXPECT_NE(onlyMessage().find(u"「abc」"), std::u16string::npos);
  EXPECT_EQ(readBytes(folder / "ext_rnm.snr"), "someone else's file\r\n");
  EXPECT_EQ(folder.listing(), "a.snr ext ext_rnm.snr");
  EXPECT_EQ(std::filesystem::directory_entry(folder / "ext" / "abc").file_size(), kScenario.size());
  // The listing above names ext but not its contents, so its entries are counted separately.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "ext"), {}), 1);
}

// A single empty line comes out as no bytes at all, not as one line break.
TEST_F(RunTest, OneEmptyLineGivesAnEmptyOutput) {
  writeBytes(folder / "e.snr", "\r\n");
  EXPECT_EQ(run(u"0", folder / "e.snr"), RunOutcome::Succeeded);
  EXPECT_EQ(readBytes(folder / "e_rnm.snr"), "");
}

TEST_F(RunTest, ZeroByteScenarioGivesAnEmptyOutput) {
  writeBytes(folder / "z.snr", "");
  EXPECT_EQ(run(u"0", folder / "z.snr"), RunOutcome::Succeeded);
  EXPECT_EQ(readBytes(folder / "z_rnm.snr"), "");
}

// A lone \r ends a line just as \r\n does, but a lone \n does not: c\nd stays one line with its \n
// inside.
TEST_F(RunTest, WithoutEventsTheLinesComeBackWithCrLf) {
  writeBytes(folder / "n.snr", "a\rb\r\nc\nd");
  EXPECT_EQ(run(u"0", folder / "n.snr"), RunOutcome::Succeeded);
  EXPECT_EQ(readBytes(folder / "n_rnm.snr"), "a\r\nb\r\nc\nd\r\n");
}

// From start 0 the numbers follow the order of the events: E1 gets CE_0000, SB CE_0001 and E2
// CE_0002. The call to SB has to change along with its name.
TEST_F(RunTest, SubroutinesAreRenumberedWithTheOption) {
  EXPECT_EQ(run(u"0", scenario(), true), RunOutcome::Succeeded);
  const std::string written = readBytes(output());
  EXPECT_NE(written.find("\tCE_0001 {\r\n\t\tSubRoutine"), std::string::npos);
  EXPECT_NE(written.find("Call : CE_0001"), std::string::npos);
}

TEST_F(RunTest, DryRunShowsThePlanAndWritesNothing) {
  EXPECT_EQ(run(u"5", scenario(), false, true), RunOutcome::Succeeded);
  EXPECT_EQ(notifier.events, (Events{"busy on", "busy off"}));
  ASSERT_TRUE(notifier.report);
  const std::vector<IdAssignment>& plan = notifier.report->summary.plan;
  // The subroutine is not in the plan, since it keeps its name. ASSERT stops a shorter plan before
  // it is indexed.
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].oldName, u"E1");
  EXPECT_EQ(plan[0].newId, u"CE_0005");
  EXPECT_EQ(plan[1].oldName, u"E2");
  EXPECT_EQ(plan[1].newId, u"CE_0006");
  EXPECT_EQ(folder.listing(), "a.snr");
}

}  // namespace
}  // namespace rumitaku

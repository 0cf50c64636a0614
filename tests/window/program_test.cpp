// The real program at a real X display: started with a file, and the first click
// after its file dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "tests/window/x_session.h"
#include "window/form/form.h"

namespace rumitaku::qt::test {
namespace {

// Two events around a subroutine, plain ASCII, which is the same in code page 932.
const QByteArray kScenario =
    "ConditionalEvent {\r\n"
    "\tEV_OPEN {\r\n\t\tLogic {\r\n\t\t\tCall\t: SUB_BELL\r\n\t\t\tNext\t: "
    "EV_CLOSE\r\n\t\t}\r\n\t}\r\n"
    "\tSUB_BELL {\r\n\t\tSubRoutine\t: YES\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n"
    "\tEV_CLOSE {\r\n\t\tCondition {\r\n\t\t\tAfter\t: EV_OPEN\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

// The caption of the main window, and the title of its message boxes alone.
const QString kMainWindow = QStringLiteral("「ルミタク」$");
const QString kMessageBox = QStringLiteral("^ルミタク$");
const QString kFileDialog = QStringLiteral("^snrファイルを選択してください。$");

QPoint centre(const form::Control& control) {
  return {control.rect.left + control.rect.width / 2, control.rect.top + control.rect.height / 2};
}

void click(const QString& window, const form::Control& control) {
  const QPoint at = centre(control);
  clickAt(window, at.x(), at.y());
}

class RealProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    scenario = folder.filePath(QStringLiteral("scene.snr"));
    output = folder.filePath(QStringLiteral("scene_rnm.snr"));
    writeBytes(scenario, kScenario);
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }
  // The console tool's new file for the same scenario, made in a folder of its own.
  QByteArray consoleToolsFile() {
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("scene.snr"));
    writeBytes(copy, kScenario);
    QProcess cli;
    cli.start(QStringLiteral(RUMITAKU_CLI), {copy});
    EXPECT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    return readBytes(elsewhere.filePath(QStringLiteral("scene_rnm.snr")));
  }
  // One click on the start button; returns whether the message box came up.
  bool startRunWithOneClick(const QString& window) {
    click(window, form::kCmdWrite);
    return !waitForActiveWindow(kMessageBox, 5000).isEmpty();
  }
  void closeMessageAndProgram(const QString& window) {
    pressKey(QStringLiteral("Return"));
    EXPECT_TRUE(closeProgram(program, window)) << "the program did not end";
    EXPECT_EQ(program.exitCode(), 0);
  }
  QTemporaryDir folder;
  QString scenario;
  QString output;
  QProcess program;
};

struct NamedFileRow {
  const char* name;
  bool relative;
  friend void PrintTo(const NamedFileRow& row, std::ostream* out) { *out << row.name; }
};

class StartedWithAFile : public RealProgram, public ::testing::WithParamInterface<NamedFileRow> {};

TEST_P(StartedWithAFile, StartButtonWritesWhatTheConsoleToolWrites) {
  const QString argument =
      GetParam().relative ? QStringLiteral("scene.snr") : QDir::toNativeSeparators(scenario);
  ASSERT_TRUE(startProgram(program, {argument}, folder.path()));
  const QString window = waitForActiveWindow(kMainWindow);
  ASSERT_FALSE(window.isEmpty()) << "the window did not appear";
  ASSERT_TRUE(startRunWithOneClick(window))
      << "no message box after the click; " << windowsOnScreen(program.processId());
  EXPECT_EQ(readBytes(output), consoleToolsFile());
  EXPECT_EQ(readBytes(scenario), kScenario);
  closeMessageAndProgram(window);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, StartedWithAFile,
                         ::testing::Values(NamedFileRow{"FullPath", false},
                                           NamedFileRow{"NameInTheWorkingFolder", true}),
                         RowName{});

// Typing a path into the dialog's name field opens its completion list; Enter
// accepts the dialog, and the very next click on the form must reach its button.
TEST_F(RealProgram, FirstClickAfterTheDialogRunsTheRenumbering) {
  ASSERT_TRUE(startProgram(program, {}, folder.path()));
  const QString window = waitForActiveWindow(kMainWindow);
  ASSERT_FALSE(window.isEmpty()) << "the window did not appear";
  click(window, form::kCmdBrowse);
  ASSERT_FALSE(waitForActiveWindow(kFileDialog).isEmpty()) << "the dialog did not open";
  // As a person waits for the folder to show before typing.
  QTest::qWait(500);
  typeText(scenario);
  const bool completionShown =
      QTest::qWaitFor([&] { return !mappedPopupsOf(program.processId()).isEmpty(); }, 3000);
  ASSERT_TRUE(completionShown) << "typing showed no completion list, so nothing is tried";
  pressKey(QStringLiteral("Return"));
  ASSERT_FALSE(windowStays(program.processId(), kFileDialog, 500)) << "Enter left the dialog open";
  EXPECT_EQ(mappedPopupsOf(program.processId()), QStringList{});
  ASSERT_TRUE(startRunWithOneClick(window))
      << "the click after the dialog was lost; " << windowsOnScreen(program.processId());
  EXPECT_EQ(readBytes(output), consoleToolsFile());
  closeMessageAndProgram(window);
}

// Space on ID整列開始！ and Space again at once: the second comes while the run
// works and its box is being made, and must not be the box's answer.
TEST_F(RealProgram, SecondSpaceDuringTheRunLeavesTheBoxOpen) {
  ASSERT_TRUE(startProgram(program, {scenario}, folder.path()));
  const QString window = waitForActiveWindow(kMainWindow);
  ASSERT_FALSE(window.isEmpty()) << "the window did not appear";
  pressKey(QStringLiteral("Tab Tab Tab"));  // to ID整列開始！
  QTest::qWait(300);
  pressKey(QStringLiteral("space space"));
  ASSERT_FALSE(waitForActiveWindow(kMessageBox, 5000).isEmpty())
      << "no message box; " << windowsOnScreen(program.processId());
  EXPECT_TRUE(windowStays(program.processId(), kMessageBox, 1000))
      << "a key pressed during the run closed the box";
  closeMessageAndProgram(window);
}

struct ConsoleRow {
  const char* name;
  QStringList arguments;
  int exitCode;
  // What standard output (or, for a refusal, standard error) holds.
  const char* pattern;
  friend void PrintTo(const ConsoleRow& row, std::ostream* out) { *out << row.name; }
};

class AnsweredOnTheConsole : public ::testing::TestWithParam<ConsoleRow> {};

// Without a display the answer comes all the same: the help, the version and a
// refused option need none, and a window that cannot open says so.
TEST_P(AnsweredOnTheConsole, WithoutADisplay) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(RUMITAKU_PROGRAM), GetParam().arguments);
  ASSERT_TRUE(program.waitForFinished(10000));
  const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(program.exitCode(), GetParam().exitCode) << err.toStdString();
  const QString& answer = GetParam().exitCode == 0 ? out : err;
  EXPECT_TRUE(QRegularExpression(QString::fromUtf8(GetParam().pattern)).match(answer).hasMatch())
      << answer.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Options, AnsweredOnTheConsole,
    ::testing::Values(
        ConsoleRow{"Help",
                   {QStringLiteral("--help")},
                   0,
                   "^使い方: .*rumitaku \\[オプション\\] \\[ファイル…\\]\n(.|\n)*--version"},
        // The argument's description starts in the options' column, ファイル being four
        // characters of two columns each.
        ConsoleRow{"HelpAlignsTheArgumentWithTheOptions",
                   {QStringLiteral("--help")},
                   0,
                   "\n  -v, --version  版を表示します。\n\n引数:\n  ファイル       選んだ"},
        ConsoleRow{"ShortHelpBesideAFile",
                   {QStringLiteral("a.snr"), QStringLiteral("-h")},
                   0,
                   "^使い方: "},
        ConsoleRow{
            "Version", {QStringLiteral("--version")}, 0, "^rumitaku " RUMITAKU_VERSION "\n$"},
        ConsoleRow{"VersionAmongQtsOptions",
                   {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-v")},
                   0,
                   "^rumitaku " RUMITAKU_VERSION "\n$"},
        // Not the program's: refused before any window, on a platform without a display or none.
        ConsoleRow{
            "UnknownOption",
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")},
            1,
            "^rumitaku: 不明なオプションです: --bogus\n$"},
        ConsoleRow{"UnknownOptionNamedWithItsDashes",
                   {QStringLiteral("--foo"), QStringLiteral("a.snr")},
                   1,
                   "^rumitaku: 不明なオプションです: --foo\n$"},
        // No display to open the window on: one Japanese line, none of Qt's.
        ConsoleRow{
            "AFileWithoutADisplay",
            {QStringLiteral("a.snr")},
            1,
            "^rumitaku: ウィンドウを開く画面（ディスプレイ）につながりませんでした。[^\n]*\n$"}),
    RowName{});

// The window opens on a name without a file and says so in the form's warning.
TEST_F(RealProgram, StartedWithAMissingFileOpensTheWindowAndWarns) {
  ASSERT_TRUE(startProgram(program, {folder.filePath(QStringLiteral("無い.snr"))}, folder.path()));
  ASSERT_FALSE(waitForActiveWindow(kMessageBox, 10000).isEmpty())
      << "no warning; " << windowsOnScreen(program.processId());
  EXPECT_TRUE(windowStays(program.processId(), kMainWindow, 100)) << "no window under it";
  pressKey(QStringLiteral("Return"));
  const QString window = waitForActiveWindow(kMainWindow);
  ASSERT_FALSE(window.isEmpty()) << "the window did not come back after the warning";
  EXPECT_TRUE(closeProgram(program, window)) << "the program did not end";
}

}  // namespace
}  // namespace rumitaku::qt::test

// Runs started from the Qt window, what only Qt has: the details under Qt's own
// button, Ctrl+C through the X clipboard, the box's lines as Qt measures them,
// keys queued while busy. Every end of a run and its box: the shared table.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "tests/window/x_session.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

// A scenario with two events around a subroutine, in code page 932 with CR LF
// line ends (plain ASCII is the same in that code page).
QByteArray scenario(const char* first, const char* subroutine, const char* second) {
  const QStringList lines = {
      "Scenario {",
      "\tTitle\t: window test",
      "}",
      "ConditionalEvent {",
      QStringLiteral("\t%1 {").arg(first),
      "\t\tCondition {",
      "\t\t}",
      "\t\tLogic {",
      QStringLiteral("\t\t\tCall\t: %1").arg(subroutine),
      QStringLiteral("\t\t\tNext\t: %1").arg(second),
      "\t\t}",
      "\t}",
      QStringLiteral("\t%1 {").arg(subroutine),
      "\t\tSubRoutine\t: YES",
      "\t\tCondition {",
      "\t\t}",
      "\t\tLogic {",
      "\t\t}",
      "\t}",
      QStringLiteral("\t%1 {").arg(second),
      "\t\tCondition {",
      QStringLiteral("\t\t\tAfter\t: %1").arg(first),
      "\t\t}",
      "\t\tLogic {",
      "\t\t}",
      "\t}",
      "}",
  };
  return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

const QByteArray kOriginal = scenario("EV_OPEN", "SUB_BELL", "EV_CLOSE");

class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    input = folder.filePath(QStringLiteral("scene.snr"));
    output = folder.filePath(QStringLiteral("scene_rnm.snr"));
    writeBytes(input, kOriginal);
    ASSERT_TRUE(showActive(form));
  }
  void chooseInput() {
    chooseInNextFileDialog(input);
    QTest::mouseClick(control<QPushButton>(form, "cmdBrowse"), Qt::LeftButton);
    // The tooltip holds the whole path, where the field may show only its ends.
    ASSERT_EQ(control<QLabel>(form, "lblFilePath")->toolTip().remove(QLatin1Char('\n')),
              QDir::toNativeSeparators(input));
  }
  // Presses the start button and returns the message the run showed.
  SeenMessage start() {
    auto seen = answerNextMessage();
    QTest::mouseClick(control<QPushButton>(form, "cmdWrite"), Qt::LeftButton);
    EXPECT_TRUE(seen->has_value()) << "no message after the run";
    SeenMessage message = seen->value_or(SeenMessage{});
    EXPECT_EQ(message.title, QStringLiteral("ルミタク"));
    EXPECT_EQ(message.buttonCount, 1);
    EXPECT_TRUE(message.okButton);
    EXPECT_TRUE(message.modal);
    EXPECT_EQ(message.parent, &form);
    return message;
  }
  QTemporaryDir folder;
  QString input;
  QString output;
  Form1 form;
};

// The box's text, details and new file are in the shared table; the button
// under which the details collapse is Qt's own, in its Japanese translation.
TEST_F(Run, SuccessBoxCollapsesItsDetailsUnderQtsOwnButton) {
  chooseInput();
  const SeenMessage message = start();
  EXPECT_EQ(message.icon, QMessageBox::Information);
  EXPECT_FALSE(message.detailedText.isEmpty());
  EXPECT_EQ(message.detailsButton, QStringLiteral("詳細を表示..."));
}

// Ctrl+C in the box puts its whole text and its details on the clipboard of
// the display, the path unbroken, each event on a line of its own; a second
// run says it replaced the first one's file.
TEST_F(Run, CtrlCCopiesTheWholeBoxThroughTheClipboard) {
  chooseInput();
  for (const bool again : {false, true}) {
    QGuiApplication::clipboard()->clear();
    // As a person does: once the box is the active window.
    auto seen = answerNextMessage(nullptr, [](QMessageBox* box) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(box));
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      // The copy is this program's first: the display hands it on from there.
      EXPECT_TRUE(
          QTest::qWaitFor([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 5000))
          << "Ctrl+C copied nothing";
    });
    QTest::mouseClick(control<QPushButton>(form, "cmdWrite"), Qt::LeftButton);
    ASSERT_TRUE(seen->has_value());
    const QStringList lines = clipboardOfTheDisplay().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("新しいファイルは %1 です。").arg(QDir::toNativeSeparators(output))))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("EV_OPEN → CE_0000（2 か所：行 5, 22）")));
    EXPECT_TRUE(lines.contains(QStringLiteral("EV_CLOSE → CE_0001（2 か所：行 10, 20）")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SUB_BELL（そのまま）")));
    EXPECT_EQ(lines.contains(QStringLiteral("同じ名前の古いファイルを置き換えました。")), again);
  }
}

// However deep the folder, no line of the box is wider than the box's text,
// and no name is cut: every line but the last of the path ends in a separator.
TEST_F(Run, SuccessBoxBreaksALongPathOnlyAtItsSeparators) {
  QString deep = folder.path();
  while (deep.size() < 200) deep += QStringLiteral("/とても長い名前のシナリオ保管用フォルダ");
  ASSERT_TRUE(QDir().mkpath(deep));
  input = deep + QStringLiteral("/第一話.snr");
  output = deep + QStringLiteral("/第一話_rnm.snr");
  writeBytes(input, kOriginal);
  chooseInput();
  const SeenMessage message = start();
  const QStringList lines = message.text.split(QLatin1Char('\n'));
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  QString joined;
  for (const QString& line : lines) {
    EXPECT_LE(metrics.horizontalAdvance(line), 600) << line.toStdString();
    joined += line;
  }
  EXPECT_TRUE(joined.contains(QStringLiteral("新しいファイルは %1 です。").arg(output)));
  for (qsizetype i = 2; i + 2 < lines.size(); ++i) {  // the lines of the path, but its last
    EXPECT_TRUE(lines[i].endsWith(QLatin1Char('/'))) << lines[i].toStdString();
  }
  // The path's last line, above the count line.
  ASSERT_GE(lines.size(), 4);
  EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("/第一話_rnm.snr です。")))
      << lines[lines.size() - 2].toStdString();
}

// A scenario saved as UTF-8 is refused as a warning, the cursor back already:
// what is wrong on the first line, then the hint to save it as Shift_JIS.
TEST_F(Run, Utf8ScenarioIsRefusedWithTheHintToSaveItAsShiftJis) {
  writeBytes(input, QStringLiteral("Scenario {\r\n\tTitle\t: 表示テスト\r\n}\r\n").toUtf8());
  chooseInput();
  const SeenMessage message = start();
  EXPECT_EQ(message.icon, QMessageBox::Warning);
  const QStringList lines = message.text.split(QLatin1Char('\n'));
  // The first line is broken where it does not fit the box, after its bracket.
  ASSERT_EQ(lines.size(), 3) << message.text.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("シナリオファイルの2行目に、")))
      << message.text.toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("（0x86 0xE3）")));
  EXPECT_EQ(lines[2],
            QStringLiteral(
                "このファイルはUTF-"
                "8で保存されているようです。シフトJIS（コードページ932）で保存し直してください。"));
  EXPECT_EQ(message.cursor, std::nullopt);
  EXPECT_FALSE(QFile::exists(output));
}

// Keys pressed while the run worked wait in the queue; the box that then opens
// must not take them as its answer. (They are the form's, which the box blocks.)
TEST_F(Run, KeysPressedWhileBusyDoNotCloseTheBox) {
  auto* write = control<QPushButton>(form, "cmdWrite");
  write->setFocus(Qt::TabFocusReason);
  settle();
  bool stayed = false;
  whenModalOpens([&](QWidget* box) {
    QTest::qWait(500);
    stayed = box->isVisible();
    if (stayed) qobject_cast<QMessageBox*>(box)->accept();
  });
  // Nothing runs the event loop until the box does, as during a run.
  pressKey(QStringLiteral("space"));
  pressKey(QStringLiteral("Return"));
  form.setBusy(true);
  form.setBusy(false);
  form.showMessage(u"条件イベントIDを整列させたファイルを生成しました。", MessageIcon::Information);
  EXPECT_TRUE(stayed) << "a key from the run closed the box at once";
}

}  // namespace
}  // namespace rumitaku::qt::test

// Several files handed to the window at once: the path line says how many,
// the start button writes each in turn and one box sums them up, no two of
// them write one new file, and 参照 chooses a single file again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <vector>

#include "tests/support/row_name.h"
#include "tests/window/support.h"

namespace rumitaku::qt::test {
namespace {

// Two events, the first naming the second; renumbered from 0000 by hand.
const QByteArray kScenario =
    "Scenario {\r\n\tTitle\t: several\r\n}\r\nConditionalEvent {\r\n\tEV_A {\r\n"
    "\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext\t: EV_B\r\n\t\t}\r\n\t}\r\n"
    "\tEV_B {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n}\r\n";
const QByteArray kRenumbered =
    "Scenario {\r\n\tTitle\t: several\r\n}\r\nConditionalEvent {\r\n\tCE_0000 {\r\n"
    "\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t\tNext\t: CE_0001\r\n\t\t}\r\n\t}\r\n"
    "\tCE_0001 {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n\t\t}\r\n\t}\r\n}\r\n";

class SeveralFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(showActive(form));
  }
  QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
  QString written(const QString& scenario) const {
    return scenario.left(scenario.size() - 4) + QStringLiteral("_rnm.snr");
  }
  // What the details say of a file that was written, as a person reads the run.
  QString writtenLines(const QString& scenario) const {
    return scenario + QStringLiteral(": 条件イベントIDを整列させたファイルを生成しました。\n") +
           QStringLiteral("新しいファイルは ") + written(scenario) + QStringLiteral(" です。\n") +
           QStringLiteral(
               "条件イベント 2 個を CE_0000〜CE_0001 "
               "に振り直しました（名前をそのまま残したサブルーチン 0 個）。");
  }
  // Two scenarios, chosen together.
  QStringList chooseTwo() {
    const QStringList both{file("a.snr"), file("b.snr")};
    for (const QString& scenario : both) writeBytes(scenario, kScenario);
    form.chooseFiles(both);
    return both;
  }
  SeenMessage start() {
    auto seen = answerNextMessage();
    QTest::mouseClick(control<QPushButton>(form, "cmdWrite"), Qt::LeftButton);
    EXPECT_TRUE(seen->has_value()) << "no box after the runs";
    return seen->value_or(SeenMessage{});
  }
  QTemporaryDir folder;
  Form1 form;
};

TEST_F(SeveralFiles, EachIsWrittenInTurnAndOneBoxSumsThemUp) {
  const QString first = file("第一話.snr");
  const QString gone = file("無い.snr");
  const QString third = file("第三話.snr");
  writeBytes(first, kScenario);
  writeBytes(third, kScenario);
  form.chooseFiles({first, gone, third});
  EXPECT_EQ(control<QLabel>(form, "lblFilePath")->text(), first + QStringLiteral(" ほか 2 個"));

  const SeenMessage message = start();
  EXPECT_EQ(
      message.text,
      QStringLiteral("ファイル 3 個のうち、2 個を書き出しました（警告 1 個、エラー 0 個）。"));
  EXPECT_EQ(message.icon, QMessageBox::Warning);
  EXPECT_EQ(message.parent, &form);
  EXPECT_EQ(message.cursor, std::nullopt) << "busy under the box";
  EXPECT_EQ(message.detailedText, writtenLines(first) + QStringLiteral("\n\n") + gone +
                                      QStringLiteral(": シナリオファイルが存在しません\n「") +
                                      gone + QStringLiteral("」\n\n") + writtenLines(third));
  EXPECT_EQ(readBytes(written(first)), kRenumbered);
  EXPECT_EQ(readBytes(written(third)), kRenumbered);
  EXPECT_FALSE(QFile::exists(written(gone)));
  EXPECT_EQ(overrideShape(), std::nullopt) << "busy after the box";
}

TEST_F(SeveralFiles, AllWrittenIsInformationAndTheOptionsHoldForEach) {
  const QStringList both = chooseTwo();
  auto* number = control<QLineEdit>(form, "txtStartNo");
  number->setText(QStringLiteral("0040"));
  const SeenMessage message = start();
  EXPECT_EQ(
      message.text,
      QStringLiteral("ファイル 2 個のうち、2 個を書き出しました（警告 0 個、エラー 0 個）。"));
  EXPECT_EQ(message.icon, QMessageBox::Information);
  QByteArray from40 = kRenumbered;
  from40.replace("CE_0000", "CE_0040").replace("CE_0001", "CE_0041");
  EXPECT_EQ(readBytes(written(both[0])), from40);
  EXPECT_EQ(readBytes(written(both[1])), from40);
}

// Two inputs that would write one new file, as the console takes them: the
// later is refused as a warning; an input that is another's new file is
// skipped with a note, uncounted, whether it is there yet or not.
struct ClashRow {
  const char* name;
  std::vector<const char*> files;  // a.snr and a.txt are there, a_rnm.snr not
  QString summary;
  QMessageBox::Icon icon;
  int clashing;     // which file's line in the details says why it did not run
  const char* why;  // that line after the file's name, with {a} and {a_rnm} for those paths
};

const ClashRow kClashRows[] = {
    {"OtherExtensionSameOutput",
     {"a.snr", "a.txt"},
     QStringLiteral("ファイル 2 個のうち、1 個を書き出しました（警告 1 個、エラー 0 個）。"),
     QMessageBox::Warning,
     1,
     "新しいファイル「{a_rnm}」は「{a}」の新しいファイルと同じになるため、"
     "このファイルは処理しません。"},
    {"OutputNamedBeforeItsMaker",
     {"a_rnm.snr", "a.snr"},
     QStringLiteral("ファイル 1 個のうち、1 個を書き出しました（警告 0 個、エラー 0 個）。"),
     QMessageBox::Information,
     0,
     "このファイルは「{a}」の新しいファイルで置き換えられるため、処理しません。"},
};

class SeveralFilesClash : public SeveralFiles, public ::testing::WithParamInterface<ClashRow> {};

TEST_P(SeveralFilesClash, OneNewFileIsWrittenOnceAndTheDetailsSayWhy) {
  const ClashRow& row = GetParam();
  const QString a = file("a.snr");
  writeBytes(a, kScenario);
  // One event of its own: a run of it would leave a new file unlike a.snr's.
  writeBytes(file("a.txt"),
             "ConditionalEvent {\r\n\tSolo {\r\n\t\tCondition {\r\n\t\t}\r\n\t\tLogic {\r\n"
             "\t\t}\r\n\t}\r\n}\r\n");
  QStringList chosen;
  for (const char* name : row.files) chosen << file(name);
  form.chooseFiles(chosen);

  const SeenMessage message = start();
  EXPECT_EQ(message.text, row.summary);
  EXPECT_EQ(message.icon, row.icon);
  QStringList lines;
  for (int k = 0; k < chosen.size(); ++k) {
    lines << (k == row.clashing ? chosen[k] + QStringLiteral(": ") +
                                      QString::fromUtf8(row.why)
                                          .replace(QStringLiteral("{a_rnm}"), written(a))
                                          .replace(QStringLiteral("{a}"), a)
                                : writtenLines(chosen[k]));
  }
  EXPECT_EQ(message.detailedText, lines.join(QStringLiteral("\n\n")));
  EXPECT_EQ(readBytes(written(a)), kRenumbered) << "a_rnm.snr is a.snr's";
  EXPECT_EQ(
      QDir(folder.path()).entryList(QDir::Files),
      (QStringList{QStringLiteral("a.snr"), QStringLiteral("a.txt"), QStringLiteral("a_rnm.snr")}));
}

INSTANTIATE_TEST_SUITE_P(Rows, SeveralFilesClash, ::testing::ValuesIn(kClashRows),
                         rumitaku::test::RowName{});

// 参照 chooses one file as before; the start button then runs it alone.
TEST_F(SeveralFiles, BrowseChoosesOneFileAgain) {
  const QStringList both = chooseTwo();
  const QString& first = both[0];
  chooseInNextFileDialog(first);
  QTest::mouseClick(control<QPushButton>(form, "cmdBrowse"), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(form, "lblFilePath")->text(), first);
  const SeenMessage message = start();
  EXPECT_EQ(message.text,
            QStringLiteral("条件イベントIDを整列させたファイルを生成しました。\n"
                           "新しいファイルは ") +
                written(first) +
                QStringLiteral(" です。\n条件イベント 2 個を CE_0000〜CE_0001 に"
                               "振り直しました（名前をそのまま残したサブルーチン 0 個）。"));
  EXPECT_EQ(readBytes(written(first)), kRenumbered);
  EXPECT_FALSE(QFile::exists(written(both[1])));
}

}  // namespace
}  // namespace rumitaku::qt::test

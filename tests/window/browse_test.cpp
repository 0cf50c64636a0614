// The browse button and Qt's open-file dialog behind it: what only Qt has. The
// title, filter, a choice, a cancel and a missing file: the shared table.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

class Browse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    first = folder.filePath(QStringLiteral("第一話.snr"));
    writeBytes(first, "x\r\n");
    ASSERT_TRUE(showActive(form));
    browse = control<QPushButton>(form, "cmdBrowse");
    path = control<QLabel>(form, "lblFilePath");
  }
  void browseAndChoose(const QString& file) {
    chooseInNextFileDialog(file);
    QTest::mouseClick(browse, Qt::LeftButton);
  }
  QTemporaryDir folder;
  QString first;
  Form1 form;
  QPushButton* browse = nullptr;
  QLabel* path = nullptr;
};

// Its title and filter are in the shared table.
TEST_F(Browse, DialogIsTheFormsOwnForAnExistingFileWithJapaneseButtons) {
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QString cancelText;
  bool ownDialog = false;
  whenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    ownDialog = dialog->objectName() == QStringLiteral("dlgMain") && dialog->parent() == &form;
    mode = dialog->fileMode();
    cancelText = dialogButton(dialog, QDialogButtonBox::Cancel)->text();
    dialog->reject();
  });
  QTest::mouseClick(browse, Qt::LeftButton);
  EXPECT_TRUE(ownDialog);
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  // Qt's own Japanese translation is in use.
  EXPECT_EQ(cancelText, QStringLiteral("キャンセル"));
}

TEST_F(Browse, NextBrowseOpensOnTheSameDialogWithTheLastChoiceFilledIn) {
  QFileDialog* used = nullptr;
  whenModalOpens([&](QWidget* modal) {
    used = qobject_cast<QFileDialog*>(modal);
    waitForListing(modal);
    // The name is filled in here rather than through browseAndChoose, because this test also needs
    // the dialog's address.
    modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(first);
    QTest::keyClick(modal, Qt::Key_Return);
  });
  QTest::mouseClick(browse, Qt::LeftButton);
  ASSERT_EQ(path->text(), QDir::toNativeSeparators(first));

  QFileDialog* reused = nullptr;
  QStringList filledIn;
  QString folderShown;
  whenModalOpens([&](QWidget* modal) {
    reused = qobject_cast<QFileDialog*>(modal);
    waitForListing(modal);
    filledIn = reused->selectedFiles();
    folderShown = reused->directory().absolutePath();
    reused->reject();
  });
  QTest::mouseClick(browse, Qt::LeftButton);
  // Needed beside the comparison, as two null pointers would count as equal.
  EXPECT_NE(used, nullptr);
  EXPECT_EQ(reused, used);
  EXPECT_EQ(filledIn, QStringList{first});
  EXPECT_EQ(folderShown, QDir(folder.path()).absolutePath());
}

// The field shows the end of a long path, the file name, with the folders
// elided in their middle, and the whole path as its tooltip; a run takes it whole.
TEST_F(Browse, LongPathShowsItsFileNameAndTheWholePathAsTooltip) {
  // Nine characters to start with, and ten for each folder added: twenty rounds reach 209, the
  // first length not below 200. The file name brings it to 221.
  QString longPath = QStringLiteral("/home/利用者");
  while (longPath.size() < 200) longPath += QStringLiteral("/シナリオの置き場所");
  longPath += QStringLiteral("/第三話_最終回.snr");
  // Set directly, because this path does not exist and the dialog would refuse it.
  form.chooseFile(longPath);
  const QString shown = path->text();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/第三話_最終回.snr"))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/"))) << shown.toStdString();
  // U+2026 is the single-character ellipsis that marks the elided part.
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(path->fontMetrics().horizontalAdvance(shown), path->contentsRect().width());
  // The tooltip may hold line breaks, which are taken out of a copy before the comparison.
  EXPECT_EQ(path->toolTip().remove(QLatin1Char('\n')), longPath);

  // A short path after a long one must replace both the text and the tooltip.
  browseAndChoose(first);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(first));
  EXPECT_EQ(path->toolTip(), QDir::toNativeSeparators(first));
}

}  // namespace
}  // namespace rumitaku::qt::test

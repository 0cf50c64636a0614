// The browse button and the open-file dialog behind it.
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

// Two scenario files on disk and a form showing on screen. browse and path point to widgets found
// in form, so they are good only while it lives; folder is declared before form and therefore
// outlives it.
class Browse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    first = folder.filePath(QStringLiteral("第一話.snr"));
    second = folder.filePath(QStringLiteral("second.snr"));
    // Both files must exist, since the dialog is in ExistingFile mode and takes no other names.
    writeBytes(first, "x\r\n");
    writeBytes(second, "x\r\n");
    ASSERT_TRUE(showActive(form));
    browse = control<QPushButton>(form, "cmdBrowse");
    path = control<QLabel>(form, "lblFilePath");
  }
  // The answer is set up before the click because the click returns only after the modal dialog
  // has closed, so nothing placed after it could reach the dialog.
  void browseAndChoose(const QString& file) {
    chooseInNextFileDialog(file);
    QTest::mouseClick(browse, Qt::LeftButton);
  }
  QTemporaryDir folder;
  QString first;
  QString second;
  Form1 form;
  QPushButton* browse = nullptr;
  QLabel* path = nullptr;
};

TEST_F(Browse, DialogHasItsTitleFilterAndJapaneseButtons) {
  QString title;
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QString cancelText;
  bool ownDialog = false;
  // Runs while the click below is still in progress. The findings are copied into locals here and
  // checked once the dialog is closed.
  whenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    ownDialog = dialog->objectName() == QStringLiteral("dlgMain") && dialog->parent() == &form;
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    mode = dialog->fileMode();
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
    dialog->reject();
  });
  QTest::mouseClick(browse, Qt::LeftButton);
  EXPECT_TRUE(ownDialog);
  EXPECT_EQ(title, QStringLiteral("snrファイルを選択してください。"));
  EXPECT_EQ(filters, QStringList{QStringLiteral("ヨルマキシナリオファイル(*.snr)")});
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  // Qt's own Japanese translation is in use.
  EXPECT_EQ(cancelText, QStringLiteral("キャンセル"));
}

TEST_F(Browse, ChosenFileIsShownWithItsFullPath) {
  browseAndChoose(first);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(first));
  browseAndChoose(second);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(second));
}

TEST_F(Browse, CancelAtStartLeavesTheLabelEmpty) {
  cancelNextFileDialog();
  QTest::mouseClick(browse, Qt::LeftButton);
  EXPECT_TRUE(path->text().isEmpty());
}

TEST_F(Browse, CancelKeepsTheEarlierChoice) {
  browseAndChoose(first);
  cancelNextFileDialog();
  QTest::mouseClick(browse, Qt::LeftButton);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(first));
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

TEST_F(Browse, MissingFileCannotBeOpened) {
  const QString missing = folder.filePath(QStringLiteral("missing.snr"));
  // Both flags start at the value that fails the test, so a callback that never ran cannot pass.
  bool openEnabled = true;
  bool stayedOpen = false;
  whenModalOpens([&](QWidget* dialog) {
    waitForListing(dialog);
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(missing);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QAbstractButton* open = buttons->button(QDialogButtonBox::Open);
    openEnabled = open->isEnabled();
    QTest::mouseClick(open, Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Return);
    // Read before reject, which hides the dialog whatever the two attempts did.
    stayedOpen = dialog->isVisible();
    qobject_cast<QDialog*>(dialog)->reject();
  });
  QTest::mouseClick(browse, Qt::LeftButton);
  EXPECT_FALSE(openEnabled);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(path->text().isEmpty());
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

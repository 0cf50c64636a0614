// The open-file dialog opens at a size where its columns can be read, and keeps
// the size the user gives it for as long as the program runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

// Opens the form's dialog, lets act do as the user does, and returns the size the
// dialog had when it came up.
QSize browseAndSee(Form1& form, const std::function<void(QFileDialog*)>& act) {
  QSize shown;
  whenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    shown = dialog->size();
    act(dialog);
    dialog->reject();
  });
  QTest::mouseClick(control<QPushButton>(form, "cmdBrowse"), Qt::LeftButton);
  return shown;
}

// Resizes the dialog through the window manager, as dragging its border does.
void resizeByHand(QFileDialog* dialog, const QSize& size) {
  QProcess::execute(QStringLiteral("xdotool"),
                    {QStringLiteral("windowsize"), QString::number(dialog->winId()),
                     QString::number(size.width()), QString::number(size.height())});
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->size() == size; }, 3000))
      << "the window manager did not resize the dialog";
}

TEST(DialogSize, OpensAt800By500AndKeepsTheUsersSize) {
  Form1 form;
  ASSERT_TRUE(showActive(form));
  const QSize larger(960, 620);
  EXPECT_EQ(browseAndSee(form, [&](QFileDialog* dialog) { resizeByHand(dialog, larger); }),
            QSize(800, 500));
  EXPECT_EQ(browseAndSee(form, [](QFileDialog*) {}), larger);
}

// The size lives with the program, not in a file: another window's dialog starts afresh.
TEST(DialogSize, IsNotCarriedToAnotherWindow) {
  {
    Form1 first;
    ASSERT_TRUE(showActive(first));
    browseAndSee(first, [](QFileDialog* dialog) { resizeByHand(dialog, QSize(960, 620)); });
  }
  Form1 second;
  ASSERT_TRUE(showActive(second));
  EXPECT_EQ(browseAndSee(second, [](QFileDialog*) {}), QSize(800, 500));
}

}  // namespace
}  // namespace rumitaku::qt::test

namespace rumitaku::qt::test {
namespace {

// Every column of the detail view shows its texts whole, side by side without scrolling.
TEST(DialogSize, ColumnsShowTheirTextsWhole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString scenario = folder.filePath(QStringLiteral("第一話　はじまりの村.snr"));
  writeBytes(scenario, QByteArray(123456, 'x'));
  Form1 form;
  ASSERT_TRUE(showActive(form));
  form.chooseFile(scenario);
  browseAndSee(form, [](QFileDialog* dialog) {
    waitForListing(dialog);
    // What a column needs is public on the view's base class.
    QAbstractItemView* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->isVisible(); }, 3000));
    QHeaderView* header = static_cast<QTreeView*>(tree)->header();
    // The sections follow their contents once the view has laid out what the model
    // has loaded, which goes on in the background after the names are listed; the
    // checks below say what is still wrong when that never comes.
    static_cast<void>(QTest::qWaitFor(
        [&] {
          for (int column = 0; column < header->count(); ++column) {
            if (header->sectionSize(column) < tree->sizeHintForColumn(column)) return false;
          }
          return header->length() <= tree->viewport()->width();
        },
        3000));
    for (int column = 0; column < header->count(); ++column) {
      SCOPED_TRACE(header->model()->headerData(column, Qt::Horizontal).toString().toStdString());
      EXPECT_GE(header->sectionSize(column), tree->sizeHintForColumn(column));
    }
    EXPECT_LE(header->length(), tree->viewport()->width());
  });
}

}  // namespace
}  // namespace rumitaku::qt::test

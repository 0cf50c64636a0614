// Form1 as the run's Notifier: its message boxes and its share of the cursor stack.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

struct IconRow {
  const char* name;
  MessageIcon icon;
  QMessageBox::Icon shown;
  // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in its
  // output, not the raw bytes of the struct.
  friend void PrintTo(const IconRow& row, std::ostream* out) { *out << row.name; }
};

class MessageIcons : public ::testing::TestWithParam<IconRow> {};

TEST_P(MessageIcons, BoxHasTheIconTitleAndOneOk) {
  Form1 form;
  ASSERT_TRUE(showActive(form));
  // Set up before showMessage, since the box is answered while that call is still running; seen is
  // read only afterwards.
  auto seen = answerNextMessage();
  form.showMessage(u"一行目\r\n二行目 <b>そのまま</b>", GetParam().icon);
  ASSERT_TRUE(seen->has_value());
  const SeenMessage& message = seen->value();
  EXPECT_EQ(message.icon, GetParam().shown);
  EXPECT_EQ(message.title, QStringLiteral("ルミタク"));
  EXPECT_EQ(message.buttonCount, 1);
  EXPECT_TRUE(message.okButton);
  EXPECT_TRUE(message.modal);
  // CR LF becomes one line break; markup in a text is shown as it stands.
  EXPECT_EQ(message.text, QStringLiteral("一行目\n二行目 <b>そのまま</b>"));
}

INSTANTIATE_TEST_SUITE_P(
    EachIcon, MessageIcons,
    ::testing::Values(IconRow{"Warning", MessageIcon::Warning, QMessageBox::Warning},
                      IconRow{"Information", MessageIcon::Information, QMessageBox::Information},
                      IconRow{"None", MessageIcon::None, QMessageBox::NoIcon}),
    RowName{});

TEST(MessageText, ShownAsPlainTextOnTwoLines) {
  Form1 form;
  ASSERT_TRUE(showActive(form));
  QString shownLabel;
  // Starts as something other than PlainText, so a label that is not found fails the check below.
  Qt::TextFormat format = Qt::AutoText;
  whenModalOpens([&](QWidget* modal) {
    // The object name Qt itself gives the text label inside a QMessageBox.
    auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label != nullptr) {
      shownLabel = label->text();
      format = label->textFormat();
    }
    // Outside the null check, so the box closes even when the label is not found.
    qobject_cast<QMessageBox*>(modal)->accept();
  });
  form.showMessage(u"a\r\nb", MessageIcon::Information);
  EXPECT_EQ(shownLabel, QStringLiteral("a\nb"));
  EXPECT_EQ(format, Qt::PlainText);
}

// Nine thousand rows of details, each event with its places.
std::u16string nineThousandRows(std::u16string_view places) {
  std::u16string details;
  for (int i = 0; i < 9000; ++i) {
    if (i > 0) details += u"\r\n";
    details += u"EV_" + QString::number(i).toStdU16String() + u" → CE_0000（" +
               std::u16string(places) + u"）";
  }
  return details;
}

// Presses the box's 詳細を表示 and returns its details once they are shown and
// the window manager has placed the box grown; null when it has no details.
QTextEdit* expandDetails(QMessageBox* box) {
  for (QAbstractButton* button : box->buttons()) {
    if (box->buttonRole(button) == QMessageBox::ActionRole) button->click();
  }
  auto* shown = box->findChild<QTextEdit*>();
  if (shown == nullptr) return nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown->isVisible(); })) << "not expanded";
  EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
  return shown;
}

// Nine thousand rows of details, shown: the box stays on the screen and its
// details scroll, the last row among them.
TEST(MessageDetails, NineThousandRowsScrollInsideABoxOnTheScreen) {
  Form1 form;
  ASSERT_TRUE(showActive(form));
  const std::u16string details = nineThousandRows(u"1 か所");
  QRect frame;
  QRect screen;
  int scrollRange = 0;
  QString lastRow;
  whenModalOpens([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QTextEdit* shown = expandDetails(box);
    ASSERT_NE(shown, nullptr);
    frame = box->frameGeometry();
    screen = box->screen()->availableGeometry();
    scrollRange = shown->verticalScrollBar()->maximum();
    lastRow = shown->toPlainText().section(QLatin1Char('\n'), -1);
    box->accept();
  });
  form.showBox({.shown = u"生成しました。",
                .whole = u"生成しました。",
                .details = details,
                .icon = MessageIcon::Information});
  EXPECT_TRUE(screen.contains(frame)) << frame.height() << " pixels high";
  EXPECT_GT(scrollRange, 0) << "the details do not scroll";
  EXPECT_EQ(lastRow, QStringLiteral("EV_8999 → CE_0000（1 か所）"));
}

// The details of a long plan start tall, at a share of the screen, not a few
// rows, and grow with the box as the user drags it larger; the box never
// shrinks below what it first showed.
TEST(MessageDetails, StartTallAndGrowWithTheBox) {
  Form1 form;
  ASSERT_TRUE(showActive(form));
  const std::u16string details = nineThousandRows(u"1 か所：行 5");
  int rowsFirst = 0;
  int detailsFirst = 0;
  int detailsGrown = 0;
  int screenHeight = 0;
  QSize boxFirst;
  QSize boxAfterShrinking;
  whenModalOpens([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QTextEdit* shown = expandDetails(box);
    ASSERT_NE(shown, nullptr);
    QTest::qWait(100);
    screenHeight = box->screen()->availableGeometry().height();
    rowsFirst = shown->viewport()->height() / shown->fontMetrics().lineSpacing();
    detailsFirst = shown->height();
    boxFirst = box->size();
    box->resize(boxFirst + QSize(120, 160));
    (void)QTest::qWaitFor([&] { return shown->height() > detailsFirst; }, 2000);
    detailsGrown = shown->height();
    box->resize(boxFirst - QSize(60, 60));
    QTest::qWait(100);
    boxAfterShrinking = box->size();
    box->accept();
  });
  form.showBox({.shown = u"生成しました。",
                .whole = u"生成しました。",
                .details = details,
                .icon = MessageIcon::Information});
  // Qt's own box shows five rows; a third of the 768-pixel screen holds many more.
  EXPECT_GE(detailsFirst, screenHeight / 3 - 2);
  EXPECT_GE(rowsFirst, 10);
  EXPECT_GE(detailsGrown, detailsFirst + 150) << "the details did not grow with the box";
  EXPECT_EQ(boxAfterShrinking, boxFirst);
}

class Busy : public ::testing::Test {
 protected:
  // The override cursor stack belongs to the whole application, so a cursor left by one test, such
  // as the CrossCursor below, would reach the next.
  void TearDown() override {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  }
  Form1 form;
};

TEST_F(Busy, OnShowsTheWaitCursorOnceHoweverOftenItIsTurnedOn) {
  form.setBusy(true);
  form.setBusy(true);
  EXPECT_EQ(overrideShape(), Qt::WaitCursor);
  // One off has to undo both ons: had the second pushed another cursor, WaitCursor would still be
  // on the stack here.
  form.setBusy(false);
  EXPECT_EQ(overrideShape(), std::nullopt);
}

TEST_F(Busy, OffWhenNotOnLeavesSomeoneElsesCursorAlone) {
  QApplication::setOverrideCursor(Qt::CrossCursor);
  form.setBusy(false);
  EXPECT_EQ(overrideShape(), Qt::CrossCursor);
  // The stack goes from Cross to Cross, Wait and back to Cross; the second off must not pop that
  // last one.
  form.setBusy(true);
  form.setBusy(false);
  form.setBusy(false);
  EXPECT_EQ(overrideShape(), Qt::CrossCursor);
}

TEST_F(Busy, WindowDestroyedWhileBusyRestoresTheCursor) {
  {
    // A form of its own in an inner scope, because the fixture's form outlives the test body.
    Form1 busyForm;
    busyForm.setBusy(true);
  }
  EXPECT_EQ(overrideShape(), std::nullopt);
}

}  // namespace
}  // namespace rumitaku::qt::test

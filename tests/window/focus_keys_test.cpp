// The number field's ways of selecting its text that only Qt has: a drag, a real
// click through the X server, the focus reasons. The rest is the shared table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "tests/window/x_session.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

class NumberField : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(showActive(form));
    number = control<QLineEdit>(form, "txtStartNo");
    check = control<QCheckBox>(form, "chkSub");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(check, nullptr);
  }
  // Leaves the field with a caret and no selection, then moves the focus away.
  void leaveWithTextTyped(const QString& text) {
    number->setFocus();
    QTest::keyClicks(number, text);
    ASSERT_FALSE(number->hasSelectedText());
    check->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(number->hasFocus());
  }
  Form1 form;
  QLineEdit* number = nullptr;
  QCheckBox* check = nullptr;
};

// The field asks the input method for digits; what text it then takes is one
// table for both windows.
TEST_F(NumberField, AsksTheInputMethodForDigits) {
  EXPECT_TRUE(number->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
}

TEST_F(NumberField, DragThatGivesTheFocusKeepsTheWholeSelection) {
  leaveWithTextTyped(QStringLiteral("1234"));
  const QPoint right = number->rect().center() + QPoint(8, 0);
  QTest::mousePress(number, Qt::LeftButton, Qt::NoModifier, right);
  QMouseEvent move(QEvent::MouseMove, QPointF(right - QPoint(10, 0)), number->mapToGlobal(right),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(number, &move);
  QTest::mouseRelease(number, Qt::LeftButton, Qt::NoModifier, right - QPoint(10, 0));
  EXPECT_EQ(number->selectedText(), QStringLiteral("1234"));
}

// Counts the mouse button releases a widget has handled, so that a test can
// wait for a real click, which comes through the X server, to have arrived.
class Releases : public QObject {
 public:
  explicit Releases(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++count;
    return false;
  }
};

// The window opens with the focus in the field: a person's first click there,
// real pointer events through the X server, keeps the whole text selected, so
// the typing that follows replaces it. A second click places the caret.
TEST_F(NumberField, FirstRealClickAfterOpeningKeepsTheSelectionThenClicksEdit) {
  ASSERT_TRUE(number->hasFocus());
  const QString window = QString::number(form.winId());
  const Releases releases(number);
  const auto arrived = [&](int clicks) {
    return QTest::qWaitFor([&] { return releases.count == clicks; }, 5000);
  };
  const QPoint inField = number->geometry().center() + QPoint(4, 0);
  clickAt(window, inField.x(), inField.y());
  ASSERT_TRUE(arrived(1)) << "the click did not reach the field";
  EXPECT_EQ(number->selectedText(), QStringLiteral("0000"));
  typeText(QStringLiteral("1234"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return number->text() == QStringLiteral("1234"); }, 2000))
      << number->text().toStdString();

  const QPoint end = number->geometry().topLeft() + QPoint(number->width() - 3, 9);
  clickAt(window, end.x(), end.y());
  ASSERT_TRUE(arrived(2)) << "the second click did not reach the field";
  EXPECT_FALSE(number->hasSelectedText());
  EXPECT_EQ(number->cursorPosition(), 4);
}

// The first click after the focus came back by Tab or the window's activation.
TEST_F(NumberField, FirstClickAfterEveryFocusGainSelectsTheWholeText) {
  for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason}) {
    number->setText(QStringLiteral("12"));
    check->setFocus(Qt::OtherFocusReason);
    number->setFocus(reason);
    number->deselect();  // as if something had undone the selection meanwhile
    QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, QPoint(number->width() - 3, 9));
    EXPECT_EQ(number->selectedText(), QStringLiteral("12")) << reason;
    QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, QPoint(3, 9));
    EXPECT_FALSE(number->hasSelectedText()) << reason;
  }
}

}  // namespace
}  // namespace rumitaku::qt::test

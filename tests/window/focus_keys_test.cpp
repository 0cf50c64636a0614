// The number field's select-on-focus, its limit, and keys that must do nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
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

TEST_F(NumberField, TypingReplacesTheSelectedDefault) {
  QTest::keyClicks(number, QStringLiteral("12"));
  EXPECT_EQ(number->text(), QStringLiteral("12"));
}

TEST_F(NumberField, TakesAtMostFourCharactersOfAnyKind) {
  QTest::keyClicks(number, QStringLiteral("ab1-xyz"));
  EXPECT_EQ(number->text(), QStringLiteral("ab1-"));
  number->selectAll();
  // Full-width digits arrive from the input method as one committed string.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("１２３４５"));
  QApplication::sendEvent(number, &commit);
  EXPECT_EQ(number->text(), QStringLiteral("1234")) << "full-width digits are made plain";
}

// Whatever way text comes in, the field holds it as a run will read it; a paste
// is made plain before the four-character limit cuts it.
TEST_F(NumberField, TakesTypedCommittedAndPastedTextAsARunReadsIt) {
  struct Case {
    const char* name;
    QString text;
    bool paste;
    QString shown;
  };
  const Case cases[] = {
      {"TabInAPaste", QStringLiteral("5\t6"), true, QStringLiteral("56")},
      {"LineEndsInALongPaste", QStringLiteral("12\r\n34\n"), true, QStringLiteral("1234")},
      {"FullWidthPaste", QStringLiteral("１２３４"), true, QStringLiteral("1234")},
      {"FullWidthCommit", QStringLiteral("９８"), false, QStringLiteral("98")},
      {"OtherTextStays", QStringLiteral("ab９"), true, QStringLiteral("ab9")},
  };
  for (const Case& c : cases) {
    number->setText(QStringLiteral("0000"));
    number->selectAll();
    if (c.paste) {
      QGuiApplication::clipboard()->setText(c.text);
      QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(c.text);
      QApplication::sendEvent(number, &commit);
    }
    EXPECT_EQ(number->text(), c.shown) << c.name;
  }
  EXPECT_TRUE(number->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
}

TEST_F(NumberField, TabIntoTheFieldSelectsItsWholeText) {
  leaveWithTextTyped(QStringLiteral("42"));
  QTest::keyClick(check, Qt::Key_Backtab);
  ASSERT_TRUE(number->hasFocus());
  EXPECT_EQ(number->selectedText(), QStringLiteral("42"));
}

TEST_F(NumberField, ClickIntoTheFieldSelectsItsWholeTextAndKeepsIt) {
  leaveWithTextTyped(QStringLiteral("731"));
  // Clicked between two characters, where an ordinary click would put the caret.
  const QPoint middle = number->rect().center();
  QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, middle);
  ASSERT_TRUE(number->hasFocus());
  EXPECT_EQ(number->selectedText(), QStringLiteral("731"));
  QTest::keyClicks(number, QStringLiteral("5"));
  EXPECT_EQ(number->text(), QStringLiteral("5"));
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

struct KeyRow {
  const char* name;
  const char* focused;
  Qt::Key key;
  friend void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }
};

class KeysWithoutDefaultButton : public ::testing::TestWithParam<KeyRow> {};

// Enter must not press a button and Esc must not close the window; anything modal
// that opens all the same is recorded and closed.
TEST_P(KeysWithoutDefaultButton, DoNothing) {
  Form1 form;
  ASSERT_TRUE(showActive(form));
  auto* focused = control<QWidget>(form, GetParam().focused);
  focused->setFocus(Qt::TabFocusReason);
  int opened = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ++opened;
      modal->reject();
    }
  });
  watch.start(10);
  QTest::keyClick(focused, GetParam().key);
  settle();
  watch.stop();
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(control<QLineEdit>(form, "txtStartNo")->text(), QStringLiteral("0000"));
  EXPECT_FALSE(control<QCheckBox>(form, "chkSub")->isChecked());
  EXPECT_TRUE(control<QLabel>(form, "lblFilePath")->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), focused);
}

INSTANTIATE_TEST_SUITE_P(
    EnterAndEsc, KeysWithoutDefaultButton,
    ::testing::Values(KeyRow{"ReturnInNumber", "txtStartNo", Qt::Key_Return},
                      KeyRow{"EnterInNumber", "txtStartNo", Qt::Key_Enter},
                      KeyRow{"EscapeInNumber", "txtStartNo", Qt::Key_Escape},
                      KeyRow{"ReturnOnCheckBox", "chkSub", Qt::Key_Return},
                      KeyRow{"EscapeOnCheckBox", "chkSub", Qt::Key_Escape},
                      KeyRow{"ReturnOnStartButton", "cmdWrite", Qt::Key_Return},
                      KeyRow{"EscapeOnStartButton", "cmdWrite", Qt::Key_Escape}),
    RowName{});

}  // namespace
}  // namespace rumitaku::qt::test

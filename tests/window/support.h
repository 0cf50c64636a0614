// Helpers for driving Form1 the way a person would.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/row_name.h"
#include "window/qt/form1.h"

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << '"' << bytes.toPercentEncoding(" {}:_\t").toStdString() << '"';
}

namespace rumitaku::qt::test {

using rumitaku::test::RowName;

// The control of the form with this object name; fails the test when absent.
template <typename Control>
Control* control(QWidget& form, const char* name) {
  auto* found = form.findChild<Control*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// Shows the form and waits until the window manager has made it the active window.
bool showActive(Form1& form);

// Calls answer with the next modal window other than besides, from inside the
// modal's own event loop; a window that answer leaves open is rejected.
void whenModalOpens(std::function<void(QWidget*)> answer, QWidget* besides = nullptr);

// What a message box showed, and the mouse cursor of the application meanwhile.
struct SeenMessage {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString detailedText;   // what the details show on asking, or empty
  QString detailsButton;  // the text of the button that shows them
  int buttonCount = 0;    // the box's answers, the details button not among them
  bool okButton = false;
  bool modal = false;
  QWidget* parent = nullptr;
  std::optional<Qt::CursorShape> cursor;
};

// Records the next message box and closes it with Enter, which presses its OK
// button; before, keys is given to it when set.
std::shared_ptr<std::optional<SeenMessage>> answerNextMessage(
    QWidget* besides = nullptr, std::function<void(QMessageBox*)> keys = {});

// The clipboard's text as another program on the display reads it.
QString clipboardOfTheDisplay();

// Returns once the file dialog shows the files of its folder and its name field has the focus.
void waitForListing(QWidget* dialog);

// The button of Qt's own file dialog, or null.
QAbstractButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which);
// Clicks it; fails the test when the dialog has none.
void pressDialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which);

// Chooses path in the open file dialog, as if typed into its name field and opened.
void chooseInFileDialog(QWidget* dialog, const QString& path);
// The same in the next file dialog.
void chooseInNextFileDialog(const QString& path);

// The current override cursor's shape, or nothing when the normal cursor shows.
std::optional<Qt::CursorShape> overrideShape();

// Lets queued events and zero timers run.
void settle();

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

}  // namespace rumitaku::qt::test

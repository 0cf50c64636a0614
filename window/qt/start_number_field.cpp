/*
 * Keeps the field's text as the form's input rule gives it and makes the first left click after a
 * focus gain select everything. Typed and dropped text passes through the validator, while pastes
 * and input-method commits are converted before QLineEdit sees them. The focus handlers set and
 * clear selectOnClick_; a left press trades it for holdingClick_, which withholds mouse moves
 * until the release clears it.
 */
#include "window/qt/start_number_field.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QValidator>

#include "window/form/start_number_input.h"

namespace rumitaku::qt {
namespace {

QString taken(const QString& text) {
  return QString::fromStdU16String(form::startNumberInput(text.toStdU16String()));
}

// The last word on every way text gets in (typing, the selection's middle
// click, a drop): the field holds the text as the form's rule makes it.
class TakenTextValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    // Converting the part left of the caret on its own gives the caret's new place: if five
    // characters there become three, pos becomes 3.
    const QString before = taken(input.left(pos));
    input = taken(input);
    pos = static_cast<int>(before.size());
    return Acceptable;
  }
};

}  // namespace

StartNumberField::StartNumberField(QWidget* parent) : QLineEdit(parent) {
  setValidator(new TakenTextValidator(this));
  // Asks the input method for plain digits; what it sends anyway is made plain.
  setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
}

void StartNumberField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Coming back from the field's own context menu is not a new visit.
  if (event->reason() == Qt::PopupFocusReason) return;
  selectAll();
  selectOnClick_ = true;
}

void StartNumberField::focusOutEvent(QFocusEvent* event) {
  // A popup keeps the flag, since focusInEvent returns early when the focus comes back from one
  // and would not set it again.
  if (event->reason() != Qt::PopupFocusReason) selectOnClick_ = false;
  holdingClick_ = false;
  QLineEdit::focusOutEvent(event);
}

void StartNumberField::mousePressEvent(QMouseEvent* event) {
  if (selectOnClick_ && event->button() == Qt::LeftButton) {
    selectOnClick_ = false;
    holdingClick_ = true;
    // This press never reaches QLineEdit, so its moves and release are held back as well.
    selectAll();
    event->accept();
    return;
  }
  selectOnClick_ = false;
  holdingClick_ = false;
  QLineEdit::mousePressEvent(event);
}

void StartNumberField::mouseMoveEvent(QMouseEvent* event) {
  if (holdingClick_) {
    event->accept();
    return;
  }
  QLineEdit::mouseMoveEvent(event);
}

void StartNumberField::mouseReleaseEvent(QMouseEvent* event) {
  if (holdingClick_ && event->button() == Qt::LeftButton) {
    holdingClick_ = false;
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void StartNumberField::keyPressEvent(QKeyEvent* event) {
  selectOnClick_ = false;
  if (event == QKeySequence::Paste) {
    pasteTaken();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void StartNumberField::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // The copy keeps the preedit text and the replacement range; only the commit string is
  // converted.
  QInputMethodEvent plain(event->preeditString(), event->attributes());
  plain.setCommitString(taken(event->commitString()), event->replacementStart(),
                        event->replacementLength());
  QLineEdit::inputMethodEvent(&plain);
}

void StartNumberField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    // Otherwise the standard paste would run beside pasteTaken and insert the clipboard twice.
    disconnect(paste, &QAction::triggered, nullptr, nullptr);
    connect(paste, &QAction::triggered, this, &StartNumberField::pasteTaken);
  }
  // popup() returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void StartNumberField::pasteTaken() {
  // insert() would change even a read-only field.
  if (isReadOnly()) return;
  insert(taken(QGuiApplication::clipboard()->text(QClipboard::Clipboard)));
}

}  // namespace rumitaku::qt

#include "window/qt/start_number_field.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace rumitaku::window {

StartNumberField::StartNumberField(QWidget* parent) : QLineEdit(parent) {}

void StartNumberField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Coming back from the field's own context menu is not a new visit.
  if (event->reason() == Qt::PopupFocusReason) return;
  selectAll();
  // Qt gives the focus before it delivers the press, so the press is still to come.
  holdingFocusClick_ = event->reason() == Qt::MouseFocusReason;
}

void StartNumberField::focusOutEvent(QFocusEvent* event) {
  holdingFocusClick_ = false;
  QLineEdit::focusOutEvent(event);
}

void StartNumberField::mousePressEvent(QMouseEvent* event) {
  if (holdingFocusClick_ && event->button() == Qt::LeftButton) {
    event->accept();
    return;
  }
  holdingFocusClick_ = false;
  QLineEdit::mousePressEvent(event);
}

void StartNumberField::mouseMoveEvent(QMouseEvent* event) {
  if (holdingFocusClick_) {
    event->accept();
    return;
  }
  QLineEdit::mouseMoveEvent(event);
}

void StartNumberField::mouseReleaseEvent(QMouseEvent* event) {
  if (holdingFocusClick_ && event->button() == Qt::LeftButton) {
    holdingFocusClick_ = false;
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

}  // namespace rumitaku::window

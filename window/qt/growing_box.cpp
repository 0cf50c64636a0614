/*
 * Lets the base class handle each event first, then lifts the size limits that handling may have
 * set, so the box and its details stay resizable.
 */
#include "window/qt/growing_box.h"

#include <QEvent>
#include <QScreen>
#include <QSizePolicy>
#include <QTextEdit>

namespace rumitaku::qt {

bool GrowingBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  // Qt's box sets its fixed size again on each of these.
  switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::Resize:
      letGrow();
      break;
    default:
      break;
  }
  return handled;
}

void GrowingBox::letGrow() {
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setSizeGripEnabled(true);
  auto* details = findChild<QTextEdit*>();
  // Without detailed text there may be no text edit; the box itself can already grow by here.
  if (details == nullptr) return;
  details->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  details->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (const QScreen* shown = screen(); shown != nullptr) {
    // With 1080 pixels available, the minimum is 1080 / 3 = 360.
    details->setMinimumHeight(shown->availableGeometry().height() / kDetailsScreenShare);
  }
}

}  // namespace rumitaku::qt

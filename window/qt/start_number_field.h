// The start-number field: the first click after any focus gain leaves its whole
// text selected, and it takes text only as the form's rule has it.
#pragma once

#include <QLineEdit>

class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;

namespace rumitaku::qt {

class StartNumberField : public QLineEdit {
 public:
  explicit StartNumberField(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // A paste, with the text made what the field takes before the length limit cuts it.
  void pasteTaken();

  // From a focus gain until the first click or key: that click selects the
  // whole text instead of placing the caret, whoever gave the focus.
  bool selectOnClick_ = false;
  // Set while that click is held, which would otherwise place the caret
  // (press) or drag a new selection (move) over the selection.
  bool holdingClick_ = false;
};

}  // namespace rumitaku::qt

// The start-number field: its whole text is selected whenever it gains the focus.
#pragma once

#include <QLineEdit>

namespace rumitaku::window {

class StartNumberField : public QLineEdit {
 public:
  explicit StartNumberField(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Set while the click that gave the focus is held, which would otherwise
  // place the cursor (press) or drag a new selection (move) over the selection.
  bool holdingFocusClick_ = false;
};

}  // namespace rumitaku::window

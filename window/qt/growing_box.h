// Qt's message box, which fixes its size whenever it lays itself out, made
// to grow: the user can drag it larger, and its details with it; shown, the
// details start at a height that follows the screen, not a few rows.
#pragma once

#include <QMessageBox>

class QEvent;
class QTextEdit;

namespace rumitaku::qt {

class GrowingBox final : public QMessageBox {
  Q_OBJECT

 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* event) override;

 private:
  void letGrow();
};

// The part of the screen the details start at once shown: room for many
// rows, while the box stays well inside the screen.
inline constexpr int kDetailsScreenShare = 3;  // a third of the screen's height

}  // namespace rumitaku::qt

// The tool's only window: holds the inputs of a run, starts it and is its Notifier.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "renumber/run.h"
#include "window/form/message_window.h"

class QCheckBox;
class QDropEvent;
class QFileDialog;
class QLabel;
class QPushButton;

namespace rumitaku::qt {

class PathLabel;
class StartNumberField;

class Form1 : public QWidget, public form::MessageWindow {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

  void showMessage(const std::u16string& text, MessageIcon icon) override;
  void setBusy(bool on) override;
  // Qt's box with its own 詳細を表示 button; Ctrl+C copies the text and the
  // details whole, which Qt's box does by itself only on Windows.
  void showBox(const form::BoxMessage& message) override;
  bool fitsMessageLine(std::u16string_view line) const override;

  // Chooses the scenario exactly as the browse dialog does: lblFilePath shows it,
  // and the next browse starts from it. Nothing runs.
  void chooseFile(const QString& path);
  // Chooses the first as chooseFile does, and the rest to be run after it;
  // lblFilePath says how many more. An empty list changes nothing.
  void chooseFiles(const QStringList& paths);
  // Shows the warning over the window once it is on the screen: before, a box
  // would open where the window manager puts a window without a parent.
  void warnOnceShown(const std::u16string& text);

 protected:
  // Local .snr files dropped anywhere on the window are chosen as if browsed.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void cmdBrowse_Click();
  void cmdWrite_Click();
  void cmdClose_Click();

 private:
  void createControls();
  void createDialog();
  static void offerDrop(QDropEvent* event);
  void takeDrop(QDropEvent* event);

  // A control array as on the form: only the indices 2, 3 and 5 exist.
  std::array<QLabel*, 6> Label1_{};
  QLabel* Label2_ = nullptr;
  StartNumberField* txtStartNo_ = nullptr;
  QCheckBox* chkSub_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  QPushButton* cmdWrite_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  PathLabel* lblFilePath_ = nullptr;
  QFileDialog* dlgMain_ = nullptr;

  // The dialog's file name, kept between uses as the dialog object keeps it.
  QString dlgMainFileName_;
  // The files chosen with the first (lblFilePath's), run after it in order.
  QStringList laterFiles_;
  // What warnOnceShown holds until the window is on the screen.
  std::u16string pendingWarning_;
  // The wait cursor this window pushed, popped when reset or with the window;
  // the override cursor is a stack shared with the whole application, so only
  // our own push is popped.
  class WaitCursor {
   public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
  };
  std::optional<WaitCursor> waitCursor_;
};

}  // namespace rumitaku::qt

/*
 * Builds a fixed-size window in code, gathers a run's inputs from its controls and shows what the
 * run reports. Browsing puts the chosen path into lblFilePath_, and starting a run reads it back
 * from there, so the label is the link between the two. The run gets the window itself as its
 * Notifier and calls back into showMessage and setBusy while cmdWrite_Click is still active. The
 * busy state is one flag paired with one override cursor, and it is cleared from the handler, the
 * guard and the destructor alike.
 */
#include "window/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <exception>
#include <filesystem>

#include "renumber/messages.h"
#include "renumber/run.h"
#include "window/layout.h"
#include "window/start_number_field.h"
#include "window/texts.h"

namespace rumitaku::window {
namespace {

// Returns the control with its own type, so it can be created, named, placed and stored in one
// expression.
template <typename Control>
Control* place(Control* control, const char* name, const QRect& rect) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(rect);
  return control;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
  return place(new QLabel(text, parent), name, rect);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
  auto* cmd = place(new QPushButton(text, parent), name, rect);
  cmd->setAutoDefault(false);
  cmd->setDefault(false);
  return cmd;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      // None leaves the switch and shares the return below with a value outside the enumeration.
      break;
  }
  return QMessageBox::NoIcon;
}

// Ends a run's busy state whichever way the handler is left.
class BusyOffOnExit {
 public:
  explicit BusyOffOnExit(Notifier& notifier) : notifier_(notifier) {}
  ~BusyOffOnExit() { notifier_.setBusy(false); }
  // A copy would end the busy state when it went out of scope, while the run was still going.
  BusyOffOnExit(const BusyOffOnExit&) = delete;
  BusyOffOnExit& operator=(const BusyOffOnExit&) = delete;

 private:
  Notifier& notifier_;
};

}  // namespace

// CustomizeWindowHint drops the default decorations, so just the ones listed appear, with no
// minimise or maximise button among them.
Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  setWindowIcon(QIcon(QStringLiteral(":/rumitaku/rumitaku.png")));
  QFont sized = font();
  sized.setPixelSize(kFontPixelSize);
  setFont(sized);
  setFixedSize(kClientSize);
  createControls();
  createDialog();
}

// The override cursor belongs to the application and would outlast the window if it were still
// set.
Form1::~Form1() { setBusy(false); }

void Form1::createControls() {
  // Created in tab-index order; the labels take no focus, so Tab visits the five
  // controls that follow.
  txtStartNo_ = place(new StartNumberField(this), "txtStartNo", kTxtStartNoRect);
  txtStartNo_->setMaxLength(kStartNoMaxLength);
  // Qt keeps two pixels inside the frame on each side; four digits need one of them.
  txtStartNo_->setTextMargins(-1, 0, -1, 0);
  txtStartNo_->setText(kStartNoDefault);
  // With the default selected and the focus set below, the first key typed replaces the number.
  txtStartNo_->selectAll();
  chkSub_ = place(new QCheckBox(kChkSub, this), "chkSub", kChkSubRect);
  cmdBrowse_ = button(this, "cmdBrowse", kCmdBrowse, kCmdBrowseRect);
  cmdWrite_ = button(this, "cmdWrite", kCmdWrite, kCmdWriteRect);
  cmdClose_ = button(this, "cmdClose", kCmdClose, kCmdCloseRect);
  Label1_[2] = label(this, "Label1_2", kLabel1Index2, kLabel1Index2Rect);
  Label2_ = label(this, "Label2", kLabel2, kLabel2Rect);
  Label1_[3] = label(this, "Label1_3", kLabel1Index3, kLabel1Index3Rect);
  lblFilePath_ = label(this, "lblFilePath", QString(), kLblFilePathRect);
  lblFilePath_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblFilePath_->setTextInteractionFlags(Qt::NoTextInteraction);
  Label1_[5] = label(this, "Label1_5", kLabel1Index5, kLabel1Index5Rect);

  // Each call places its second control after its first, so the pairs must form a chain in this
  // order.
  setTabOrder(txtStartNo_, chkSub_);
  setTabOrder(chkSub_, cmdBrowse_);
  setTabOrder(cmdBrowse_, cmdWrite_);
  setTabOrder(cmdWrite_, cmdClose_);
  txtStartNo_->setFocus(Qt::OtherFocusReason);

  connect(cmdBrowse_, &QPushButton::clicked, this, &Form1::cmdBrowse_Click);
  connect(cmdWrite_, &QPushButton::clicked, this, &Form1::cmdWrite_Click);
  connect(cmdClose_, &QPushButton::clicked, this, &Form1::cmdClose_Click);
}

void Form1::createDialog() {
  // The form owns the dialog and reuses this one object for each browse.
  dlgMain_ = new QFileDialog(this, kDialogTitle);
  dlgMain_->setObjectName(QStringLiteral("dlgMain"));
  dlgMain_->setAcceptMode(QFileDialog::AcceptOpen);
  // An existing file only, which implies an existing folder.
  dlgMain_->setFileMode(QFileDialog::ExistingFile);
  dlgMain_->setNameFilter(kDialogFilter);
}

void Form1::cmdBrowse_Click() {
  // Before the first choice the name is empty and the dialog opens wherever it stands by itself.
  if (!dlgMainFileName_.isEmpty()) dlgMain_->selectFile(dlgMainFileName_);
  // Cancelling returns before anything is stored, so the former choice and the label stay as they
  // were.
  if (dlgMain_->exec() != QDialog::Accepted) return;
  const QStringList chosen = dlgMain_->selectedFiles();
  if (chosen.isEmpty()) return;
  dlgMainFileName_ = chosen.first();
  // The member keeps Qt's forward slashes for selectFile; the label gets the platform's
  // separators, and that form goes to the run.
  lblFilePath_->setText(QDir::toNativeSeparators(dlgMainFileName_));
}

void Form1::cmdWrite_Click() {
  // Declared outside the try block, so it is destroyed after the catch block has run. The handler
  // therefore turns the busy state off itself before its message box, and this second call then
  // finds nothing to do.
  BusyOffOnExit busyOff(*this);
  try {
    RenumberRequest request;
    request.startNumberText = txtStartNo_->text().toStdU16String();
    // Until a file is chosen the label is empty, and the run receives an empty path.
    request.scenarioPath = std::filesystem::path(lblFilePath_->text().toStdU16String());
    request.replaceSubroutines = chkSub_->isChecked();
    runRenumber(request, *this);
  } catch (const std::exception&) {
    // The run reports its own failures; this only keeps one from escaping into Qt.
    setBusy(false);
    showMessage(std::u16string(kUnexpectedFailure), MessageIcon::None);
  }
}

void Form1::cmdClose_Click() { close(); }

void Form1::showMessage(const std::u16string& text, MessageIcon icon) {
  QString shown = QString::fromStdU16String(text);
  // Qt's text uses a lone LF as its line end, so the CR of each pair is taken out.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(boxIcon(icon), kAppTitle, shown, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("messageBox"));
  // Without this Qt guesses the format, and a text that looks like HTML would be shown as markup.
  box.setTextFormat(Qt::PlainText);
  // Returns once the user has closed the box, so a run that reports something waits here.
  box.exec();
}

void Form1::setBusy(bool on) {
  // Override cursors form a stack, so pushes and pops must pair up. On, on, off pushes once and
  // pops once; an off without an on pops nothing that other code has set.
  if (on == busy_) return;
  busy_ = on;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace rumitaku::window

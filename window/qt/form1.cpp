#include "window/qt/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "window/form/form.h"
#include "window/form/form_run.h"
#include "window/form/message_lines.h"
#include "window/qt/growing_box.h"
#include "window/qt/handed_files.h"
#include "window/qt/path_label.h"
#include "window/qt/program_icon.h"
#include "window/qt/start_number_field.h"

namespace rumitaku::qt {
namespace {

// Ctrl+C in a box, on whichever of its parts has the focus (the details'
// text has a copy of its own), puts the box's whole text on the clipboard.
// Seen by the application before any part of the box, as a key it would
// otherwise give to a shortcut or to the part.
class CopyKey final : public QObject {
 public:
  CopyKey(QWidget& box, QString text) : box_(box), text_(std::move(text)) {
    qApp->installEventFilter(this);
  }
  CopyKey(const CopyKey&) = delete;
  CopyKey& operator=(const CopyKey&) = delete;
  ~CopyKey() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || (widget != &box_ && !box_.isAncestorOf(widget))) return false;
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) return false;
    event->accept();
    if (type == QEvent::ShortcutOverride) return false;  // so the key itself comes here
    QGuiApplication::clipboard()->setText(text_);
    return true;
  }

 private:
  QWidget& box_;
  QString text_;
};

// The largest pixel size at which every text fits its box with Japanese glyphs:
// at 12 pixels Label1 index 3 is wider than its 337 pixels and its line taller than 17.
constexpr int kFontPixelSize = 11;

QString qText(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A box shows its lines ended by LF alone.
QString lfLines(std::u16string_view text) {
  QString lines = qText(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return lines;
}

QRect qRect(const form::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

QString objectNameOf(const form::Control& control) {
  return QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size()));
}

template <typename Widget>
Widget* place(Widget* widget, const form::Control& control) {
  widget->setObjectName(objectNameOf(control));
  widget->setGeometry(qRect(control.rect));
  return widget;
}

QLabel* label(QWidget* parent, const form::Control& control) {
  return place(new QLabel(qText(control.text), parent), control);
}

QPushButton* button(QWidget* parent, const form::Control& control) {
  auto* cmd = place(new QPushButton(qText(control.text), parent), control);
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
      break;
  }
  return QMessageBox::NoIcon;
}

// The dialog's name completion can stay mapped after Enter has accepted the dialog,
// and a popup left open takes the next click on the form only to close itself.
// No popup can rightly outlive a modal dialog, so every one left is closed.
void closeLeftoverPopups() {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
}

// Qt gives the detail view's columns the width of Latin samples, too narrow for Japanese
// type names and dates; size, type and date take the width of what they show, and the
// name the rest. Only Qt's own dialog has the view; a desktop's dialog sizes its own.
void fitDetailColumns(QFileDialog* dialog) {
  auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr) return;
  QHeaderView* header = tree->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

QList<QUrl> droppedUrls(const QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  return data == nullptr ? QList<QUrl>{} : data->urls();
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(qText(form::kCaption));
  setWindowIcon(programIcon());
  QFont sized = font();
  sized.setPixelSize(kFontPixelSize);
  setFont(sized);
  setFixedSize(form::kClientSize.width, form::kClientSize.height);
  createControls();
  createDialog();
  setAcceptDrops(true);
  // The number field takes dropped text of its own; dropped files are the form's.
  txtStartNo_->installEventFilter(this);
}

void Form1::createControls() {
  txtStartNo_ = place(new StartNumberField(this), form::kTxtStartNo);
  txtStartNo_->setMaxLength(form::kStartNoMaxLength);
  // Qt keeps two pixels inside the frame on each side; four digits need one of them.
  txtStartNo_->setTextMargins(-1, 0, -1, 0);
  txtStartNo_->setText(qText(form::kTxtStartNo.text));
  txtStartNo_->selectAll();
  chkSub_ = place(new QCheckBox(qText(form::kChkSub.text), this), form::kChkSub);
  cmdBrowse_ = button(this, form::kCmdBrowse);
  cmdWrite_ = button(this, form::kCmdWrite);
  cmdClose_ = button(this, form::kCmdClose);
  Label1_[2] = label(this, form::kLabel1Index2);
  Label2_ = label(this, form::kLabel2);
  Label1_[3] = label(this, form::kLabel1Index3);
  lblFilePath_ = place(new PathLabel(this), form::kLblFilePath);
  lblFilePath_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblFilePath_->setTextInteractionFlags(Qt::NoTextInteraction);
  Label1_[5] = label(this, form::kLabel1Index5);

  // Tab visits the controls that take the focus in the form's tab-index order.
  QWidget* previous = nullptr;
  for (const form::Control& control : form::kControls) {
    if (!form::takesFocus(control.kind)) continue;
    auto* next = findChild<QWidget*>(objectNameOf(control));
    if (previous != nullptr) setTabOrder(previous, next);
    previous = next;
  }
  txtStartNo_->setFocus(Qt::OtherFocusReason);

  connect(cmdBrowse_, &QPushButton::clicked, this, &Form1::cmdBrowse_Click);
  connect(cmdWrite_, &QPushButton::clicked, this, &Form1::cmdWrite_Click);
  connect(cmdClose_, &QPushButton::clicked, this, &Form1::cmdClose_Click);
}

void Form1::createDialog() {
  dlgMain_ = new QFileDialog(this, qText(form::kDialogTitle));
  dlgMain_->setObjectName(QStringLiteral("dlgMain"));
  dlgMain_->setAcceptMode(QFileDialog::AcceptOpen);
  // An existing file only, which implies an existing folder.
  dlgMain_->setFileMode(QFileDialog::ExistingFile);
  // The description already names the pattern, so it is shown exactly as written.
  dlgMain_->setNameFilter(qText(form::kDialogFilterName));
  // Set once: the dialog object lives with the window, so a size the user gives it stays.
  dlgMain_->resize(form::kDialogSize.width, form::kDialogSize.height);
  fitDetailColumns(dlgMain_);
}

void Form1::cmdBrowse_Click() {
  if (!dlgMainFileName_.isEmpty()) dlgMain_->selectFile(dlgMainFileName_);
  const int result = dlgMain_->exec();
  closeLeftoverPopups();
  if (result != QDialog::Accepted) return;
  const QStringList chosen = dlgMain_->selectedFiles();
  if (chosen.isEmpty()) return;
  chooseFile(chosen.first());
}

void Form1::chooseFile(const QString& path) { chooseFiles({path}); }

void Form1::chooseFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  dlgMainFileName_ = paths.first();
  laterFiles_.clear();
  for (const QString& path : paths.mid(1)) laterFiles_ << QDir::toNativeSeparators(path);
  lblFilePath_->setPath(QDir::toNativeSeparators(dlgMainFileName_), laterFiles_.size());
}

void Form1::warnOnceShown(const std::u16string& text) {
  pendingWarning_ = text;
  if (isVisible()) showEvent(nullptr);
}

// The window is mapped now, but placed and exposed only once the window
// manager has answered; the box waits for that, so it opens over the window.
void Form1::showEvent(QShowEvent* event) {
  if (event != nullptr) QWidget::showEvent(event);
  if (pendingWarning_.empty()) return;
  QWindow* window = windowHandle();
  if (window == nullptr || window->isExposed()) {
    QTimer::singleShot(0, this, [this] {
      const std::u16string text = std::exchange(pendingWarning_, {});
      if (!text.empty()) showMessage(text, MessageIcon::Warning);
    });
    return;
  }
  window->installEventFilter(this);
}

void Form1::dragEnterEvent(QDragEnterEvent* event) { offerDrop(event); }

void Form1::dragMoveEvent(QDragMoveEvent* event) { offerDrop(event); }

void Form1::dropEvent(QDropEvent* event) { takeDrop(event); }

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == windowHandle()) {
    if (type == QEvent::Expose && windowHandle()->isExposed()) {
      windowHandle()->removeEventFilter(this);
      showEvent(nullptr);
    }
    return false;
  }
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QWidget::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  if (droppedUrls(drop).isEmpty()) return false;
  if (type == QEvent::Drop) {
    takeDrop(drop);
  } else {
    offerDrop(drop);
  }
  return true;
}

// The copy action while a scenario is among the files, refused otherwise.
void Form1::offerDrop(QDropEvent* event) {
  const bool copyable = event->possibleActions().testFlag(Qt::CopyAction);
  if (copyable && !droppedScenarios(droppedUrls(event)).isEmpty()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void Form1::takeDrop(QDropEvent* event) {
  // Read again: the files may have changed since the drag entered.
  const QStringList files = droppedScenarios(droppedUrls(event));
  if (files.isEmpty() || !event->possibleActions().testFlag(Qt::CopyAction)) {
    event->ignore();
    return;
  }
  chooseFiles(files);
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void Form1::cmdWrite_Click() {
  std::vector<std::u16string> later;
  for (const QString& path : laterFiles_) later.push_back(path.toStdU16String());
  form::startRun({.startNumberText = txtStartNo_->text().toStdU16String(),
                  .filePath = lblFilePath_->path().toStdU16String(),
                  .replaceSubroutines = chkSub_->isChecked(),
                  .laterPaths = std::move(later)},
                 *this);
}

void Form1::cmdClose_Click() { close(); }

void Form1::showMessage(const std::u16string& text, MessageIcon icon) {
  showBox({.shown = text, .whole = text, .details = {}, .icon = icon});
}

void Form1::showBox(const form::BoxMessage& message) {
  GrowingBox box(boxIcon(message.icon), qText(form::kAppTitle), lfLines(message.shown),
                 QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("messageBox"));
  box.setTextFormat(Qt::PlainText);
  if (!message.details.empty()) box.setDetailedText(lfLines(message.details));
  // As wide as fitsMessageLine measures: the box would wrap its text at a
  // width of its own, inside a name too.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setMinimumWidth(form::kMessageTextWidth);
  }
  const CopyKey copy(box, lfLines(form::copiedText(message)));
  box.exec();
}

bool Form1::fitsMessageLine(std::u16string_view line) const {
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  return metrics.horizontalAdvance(qText(line)) <= form::kMessageTextWidth;
}

void Form1::setBusy(bool on) {
  if (on == waitCursor_.has_value()) return;
  if (on) {
    waitCursor_.emplace();
  } else {
    waitCursor_.reset();
  }
}

Form1::WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

Form1::WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace rumitaku::qt

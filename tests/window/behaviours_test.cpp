// The behaviours both windows share, run on the Qt window: Qt's driver.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include "tests/support/row_name.h"
#include "tests/window/support.h"
#include "tests/window_form/behaviours.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

namespace table = window_test;

// The length is passed along because a string_view need not end in a null character.
QString qText(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
std::u16string u16(const QString& text) { return text.toStdU16String(); }
QString qPath(const std::filesystem::path& path) { return qText(path.u16string()); }

// An icon the table has no name for becomes None, so a Critical box reads the same as one with no
// icon.
table::BoxIcon iconOf(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Warning:
      return table::BoxIcon::Warning;
    case QMessageBox::Information:
      return table::BoxIcon::Information;
    default:
      return table::BoxIcon::None;
  }
}

// Counts the modal windows as they show, whoever closes them.
class ModalCounter : public QObject {
 public:
  // It only grows, so a window that is hidden and shown again counts twice; answerModal() relies
  // on that.
  int shown = 0;

 protected:
  // Installed on the application, it sees the events of every object in it, and returning false
  // lets them all go on to their receivers. Children of a modal window get Show events too, which
  // is why isWindow() is asked; objects that are not widgets drop out at the cast.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() &&
        widget->isModal()) {
      ++shown;
    }
    return false;
  }
};

// Drives a real Form1 for one row of the shared table, which calls the Driver methods. A modal
// window holds up the call that opened it, so the row cannot answer it itself: the timer watch_
// keeps ticking in the modal window's event loop, and answerModal() reads and closes the window
// from there. What was read waits in boxes_ and dialog_ until the row asks.
class SharedBehaviour : public ::testing::TestWithParam<table::Behaviour>, public table::Driver {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // Installed before the form shows and the timer starts, so no modal window of the form can
    // open uncounted.
    qApp->installEventFilter(&counter_);
    ASSERT_TRUE(showActive(form_));
    QObject::connect(&watch_, &QTimer::timeout, [this] { answerModal(); });
    watch_.start(10);
  }
  void TearDown() override {
    watch_.stop();
    qApp->removeEventFilter(&counter_);
  }

  std::filesystem::path folder() const override {
    return std::filesystem::path(folder_.path().toStdU16String());
  }

  // Keys go to whatever holds the focus, as a person's would, so a row has to place the focus
  // first.
  void type(std::u16string_view text) override {
    QTest::keyClicks(QApplication::focusWidget(), qText(text));
  }
  // Text from an input method arrives as one event without key presses, so it reaches the field by
  // another route than type().
  void commit(std::u16string_view text) override {
    QInputMethodEvent commit;
    commit.setCommitString(qText(text));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
  }
  void paste(std::u16string_view text) override {
    QGuiApplication::clipboard()->setText(qText(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  }
  void press(table::Key key) override {
    QWidget* focus = QApplication::focusWidget();
    switch (key) {
      case table::Key::Tab:
        return QTest::keyClick(focus, Qt::Key_Tab);
      // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
      case table::Key::BackTab:
        return QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
      case table::Key::Return:
        return QTest::keyClick(focus, Qt::Key_Return);
      // Qt tells the keypad's Enter from the main Return key, so each is sent as its own key.
      case table::Key::KeypadEnter:
        return QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
      case table::Key::Escape:
        return QTest::keyClick(focus, Qt::Key_Escape);
      case table::Key::Space:
        return QTest::keyClick(focus, Qt::Key_Space);
    }
  }
  // The spot matters only in a line edit: 3 pixels in from the left edge for the first character,
  // else 3 from the right, which is x = 57 in a field 60 wide. Other controls are clicked in the
  // middle.
  void click(std::string_view name, table::Spot spot) override {
    QWidget* widget = find(name);
    if (widget == nullptr) return;
    QPoint at = widget->rect().center();
    if (qobject_cast<QLineEdit*>(widget) != nullptr) {
      at = spot == table::Spot::FirstCharacter ? QPoint(3, at.y())
                                               : QPoint(widget->width() - 3, at.y());
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  }
  std::optional<table::DialogSeen> browse(const table::DialogAnswer& answer) override {
    answer_ = answer;
    dialog_.reset();
    // This returns only after the dialog has closed. Meanwhile answerModal() takes answer_ and
    // fills dialog_, so an answer still here afterwards means that no dialog came.
    QTest::mouseClick(find("cmdBrowse"), Qt::LeftButton);
    if (answer_) ADD_FAILURE() << "no file dialog opened";
    answer_.reset();
    return dialog_;
  }
  // Goes straight to the form, with no dialog involved.
  void choose(const std::filesystem::path& path) override { form_.chooseFile(qPath(path)); }
  void start() override { QTest::mouseClick(find("cmdWrite"), Qt::LeftButton); }

  std::u16string caption() override { return u16(form_.windowTitle()); }
  table::Rect clientArea() override { return {0, 0, form_.width(), form_.height()}; }
  table::Rect place(std::string_view name) override {
    QWidget* widget = find(name);
    if (widget == nullptr) return {};
    // Relative to the parent widget, so it matches clientArea() for controls placed directly on
    // the form.
    const QRect at = widget->geometry();
    return {at.x(), at.y(), at.width(), at.height()};
  }
  int scaled(int pixels96) override { return pixels96; }  // Qt scales by itself
  // Check boxes and push buttons are both read through QAbstractButton. A question mark stands for
  // a missing control or another kind, to keep it apart from an empty text.
  std::u16string text(std::string_view name) override {
    QWidget* widget = find(name);
    if (auto* label = qobject_cast<QLabel*>(widget)) return u16(label->text());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return u16(edit->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return u16(button->text());
    return u"?";
  }
  std::u16string selectedText(std::string_view name) override {
    auto* edit = qobject_cast<QLineEdit*>(find(name));
    return edit == nullptr ? u"?" : u16(edit->selectedText());
  }
  bool hasCaret(std::string_view name) override {
    auto* edit = qobject_cast<QLineEdit*>(find(name));
    return edit != nullptr && edit->hasFocus() && !edit->hasSelectedText();
  }
  bool checked(std::string_view name) override {
    auto* box = qobject_cast<QCheckBox*>(find(name));
    return box != nullptr && box->isChecked();
  }
  std::string focused() override {
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? std::string() : focus->objectName().toStdString();
  }
  // The text as displayed, which is shortened in the middle when the path is too long for the
  // label.
  std::u16string pathShown() override { return text("lblFilePath"); }
  bool windowOpen() override { return form_.isVisible(); }
  bool busyCursor() override { return overrideShape() == Qt::WaitCursor; }
  int modalsOpened() override { return counter_.shown; }
  std::vector<table::BoxSeen> boxes() override { return boxes_; }

 private:
  // A missing name fails the test but does not stop it, and null is returned.
  QWidget* find(std::string_view name) {
    auto* widget = form_.findChild<QWidget*>(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    EXPECT_NE(widget, nullptr) << "no control " << name;
    return widget;
  }

  // Every tick: a modal window that has newly shown is read and answered.
  void answerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // The same window may be met again for two reasons. If the count has not moved since the
    // answer, it is the old showing; if a reused dialog opens again, the count has gone from, say,
    // 1 to 2, and it is answered anew.
    if (modal == answered_ && counter_.shown == answeredAt_) return;  // still closing
    answered_ = modal;
    answeredAt_ = counter_.shown;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      // Read first, because the key press closes the box.
      boxes_.push_back(read(*box));
      // A key, as Qt's own tests answer their boxes: a click aimed at a box that
      // has only just opened can miss while its window is still being placed.
      QTest::keyClick(box, Qt::Key_Enter);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog != nullptr && answer_) {
      const table::DialogAnswer answer = *answer_;
      // Cleared before the dialog is answered: this is how browse() learns that one opened, and
      // one answer serves one dialog.
      answer_.reset();
      answerDialog(dialog, answer);
    } else if (auto* other = qobject_cast<QDialog*>(modal)) {
      // A file dialog nobody prepared an answer for ends here too, so that its event loop cannot
      // hang the test.
      other->reject();
    }
  }

  table::BoxSeen read(QMessageBox& box) {
    table::BoxSeen seen{.title = u16(box.windowTitle()),
                        .text = u16(box.text()),
                        .icon = iconOf(box.icon()),
                        .busyCursor = overrideShape() == Qt::WaitCursor,
                        .onScreen = false,
                        .details = u16(box.detailedText())};
    // The frame and the place are the window manager's, known once it has shown
    // the box and placed it, which under load may come a little after the show.
    if (QTest::qWaitForWindowExposed(&box)) {
      // Polls for up to two seconds until the box, frame included, lies within the screen's usable
      // area, and stays false if it never does.
      seen.onScreen = QTest::qWaitFor(
          [&box] { return box.screen()->availableGeometry().contains(box.frameGeometry()); }, 2000);
    } else {
      ADD_FAILURE() << "the box was not shown";
    }
    int answers = 0;
    for (QAbstractButton* button : box.buttons()) {
      // A box with OK and a details button has two buttons but one answer.
      if (box.buttonRole(button) != QMessageBox::ActionRole) ++answers;  // not the details'
    }
    EXPECT_EQ(answers, 1);
    EXPECT_NE(box.button(QMessageBox::Ok), nullptr);
    EXPECT_TRUE(box.isModal());
    EXPECT_EQ(box.parentWidget(), &form_);
    return seen;
  }

  void answerDialog(QFileDialog* dialog, const table::DialogAnswer& answer) {
    waitForListing(dialog);
    table::DialogSeen seen{.title = u16(dialog->windowTitle()), .filters = {}, .offered = {}};
    for (const QString& filter : dialog->nameFilters()) seen.filters.push_back(u16(filter));
    const QStringList offered = dialog->selectedFiles();
    // A folder, a missing file or several selected names count as nothing offered.
    if (offered.size() == 1 && QFileInfo(offered[0]).isFile()) {
      seen.offered = std::filesystem::path(offered[0].toStdU16String());
    }
    // Stored before the answer, which closes the dialog.
    dialog_ = seen;
    // Becomes null if closing deletes the dialog, so the check at the end never touches a dead
    // object.
    QPointer<QFileDialog> open(dialog);
    switch (answer.kind) {
      case table::DialogAnswer::Kind::Choose:
        chooseInFileDialog(dialog, qPath(answer.path));
        break;
      case table::DialogAnswer::Kind::ChooseMissing: {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(qPath(answer.path));
        QAbstractButton* openButton = dialogButton(dialog, QDialogButtonBox::Open);
        EXPECT_FALSE(openButton->isEnabled()) << "a missing file can be opened";
        // Both the click and the Return key are tried, and the dialog must survive both; it is
        // then rejected here.
        QTest::mouseClick(openButton, Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "the dialog took a missing file";
        dialog->reject();
        break;
      }
      case table::DialogAnswer::Kind::Cancel:
        pressDialogButton(dialog, QDialogButtonBox::Cancel);
        break;
      case table::DialogAnswer::Kind::AcceptOffered:
        pressDialogButton(dialog, QDialogButtonBox::Open);
        break;
    }
    // Closing it by force lets the waiting browse() return, so the test fails instead of hanging.
    if (open && open->isVisible()) {
      ADD_FAILURE() << "the file dialog stayed open";
      open->reject();
    }
  }

  // Members are destroyed in reverse order: the timer goes before the counter and the form it
  // works on, and the folder is removed last.
  QTemporaryDir folder_;
  Form1 form_;
  ModalCounter counter_;
  QTimer watch_;
  // Holds a value only from browse() until the dialog takes it.
  std::optional<table::DialogAnswer> answer_;
  std::optional<table::DialogSeen> dialog_;
  std::vector<table::BoxSeen> boxes_;
  QPointer<QWidget> answered_;
  int answeredAt_ = 0;
};

TEST_P(SharedBehaviour, AsOnTheForm) { table::runBehaviour(*this, GetParam()); }

// Each row is a test of its own, with a new form and folder, so nothing carries over in them from
// row to row.
INSTANTIATE_TEST_SUITE_P(Qt, SharedBehaviour, ::testing::ValuesIn(table::behaviours()),
                         rumitaku::test::RowName{});

}  // namespace
}  // namespace rumitaku::qt::test

#include "tests/window/support.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace rumitaku::qt::test {

bool showActive(Form1& form) {
  form.show();
  form.activateWindow();
  return QTest::qWaitForWindowActive(&form, 5000);
}

void whenModalOpens(std::function<void(QWidget*)> answer, QWidget* besides) {
  auto* poll = new QTimer(qApp);
  const QDeadlineTimer deadline(5000);
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != besides && modal->isVisible()) {
      poll->stop();
      poll->deleteLater();
      QPointer<QWidget> guard(modal);
      answer(modal);
      if (guard && guard->isVisible()) {
        ADD_FAILURE() << "a modal window was left open: " << guard->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->reject();
      }
    } else if (deadline.hasExpired()) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no modal window opened";
    }
  });
  poll->start(10);
}

std::shared_ptr<std::optional<SeenMessage>> answerNextMessage(
    QWidget* besides, std::function<void(QMessageBox*)> keys) {
  auto seen = std::make_shared<std::optional<SeenMessage>>();
  whenModalOpens(
      [seen, keys](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
          ADD_FAILURE() << "expected a message box, got " << modal->metaObject()->className();
          return;
        }
        SeenMessage message;
        message.title = box->windowTitle();
        message.text = box->text();
        message.icon = box->icon();
        message.detailedText = box->detailedText();
        for (QAbstractButton* button : box->buttons()) {
          if (box->buttonRole(button) == QMessageBox::ActionRole) {
            message.detailsButton = button->text();
          } else {
            ++message.buttonCount;
          }
        }
        message.okButton = box->button(QMessageBox::Ok) != nullptr;
        message.modal = box->isModal();
        message.parent = box->parentWidget();
        message.cursor = overrideShape();
        *seen = message;
        if (keys) keys(box);
        // A key, as Qt's own tests answer their boxes: a click aimed at a box that has
        // only just opened can miss while its window is still being placed.
        QTest::keyClick(box, Qt::Key_Enter);
      },
      besides);
  return seen;
}

QAbstractButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  return buttons == nullptr ? nullptr : buttons->button(which);
}

// Waits, as a person would, until the dialog has listed its folder and has the
// keyboard in its name field: selections that the file model applies while it
// loads would otherwise override a typed name.
void waitForListing(QWidget* dialog) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
  if (files == nullptr || list == nullptr || list->model() == nullptr) return;
  // Every entry that the filter lets through, as the folder holds them now.
  const auto expected =
      files->directory()
          .entryList({QStringLiteral("*.snr")}, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot)
          .size();
  const auto listed = [list, expected] {
    return list->model()->rowCount(list->rootIndex()) >= expected;
  };
  if (!QTest::qWaitFor(listed, 3000)) ADD_FAILURE() << "the file dialog did not list its folder";
  // A name set before the dialog is active (the window manager is slow to give it the
  // focus) is added to the selection the dialog opened with instead of replacing it.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name != nullptr && !QTest::qWaitFor([name] { return name->hasFocus(); }, 3000)) {
    ADD_FAILURE() << "the file dialog's name field did not get the focus";
  }
  QTest::qWait(20);
}

void chooseInFileDialog(QWidget* modal, const QString& path) {
  waitForListing(modal);
  auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QAbstractButton* open = dialogButton(modal, QDialogButtonBox::Open);
  if (name == nullptr || open == nullptr) {
    ADD_FAILURE() << "not Qt's own file dialog";
    return;
  }
  // The dialog may still apply the earlier choice while it settles, so the name is
  // typed again until the dialog takes it, as a person would check the field.
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  const auto taken = [&] {
    if (dialog->selectedFiles() == QStringList{path}) return true;
    name->clear();
    name->setText(path);
    return false;
  };
  if (!QTest::qWaitFor(taken, 3000)) ADD_FAILURE() << "the dialog did not take the name";
  QTest::mouseClick(open, Qt::LeftButton);
}

void chooseInNextFileDialog(const QString& path) {
  whenModalOpens([path](QWidget* modal) { chooseInFileDialog(modal, path); });
}

void pressDialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  if (QAbstractButton* button = dialogButton(dialog, which)) {
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    ADD_FAILURE() << "no such button in the dialog";
  }
}

std::optional<Qt::CursorShape> overrideShape() {
  const QCursor* cursor = QApplication::overrideCursor();
  if (cursor == nullptr) return std::nullopt;
  return cursor->shape();
}

void settle() {
  QCoreApplication::processEvents();
  QTest::qWait(20);
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The display hands the clipboard over once the X server has taken this
// program as its owner, which may come after the copy returns: read until
// text comes, for a few seconds.
QString clipboardOfTheDisplay() {
  QElapsedTimer waited;
  waited.start();
  while (true) {
    // This program owns the clipboard and answers the other's request, so
    // its loop runs while the other reads.
    QProcess reader;
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    reader.start(QStringLiteral(RUMITAKU_CLIPBOARD_READER), {});
    loop.exec();
    EXPECT_EQ(reader.state(), QProcess::NotRunning) << "the clipboard reader hangs";
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    if (!text.isEmpty() || waited.elapsed() > 10000) return text;
    QTest::qWait(50);
  }
}

}  // namespace rumitaku::qt::test

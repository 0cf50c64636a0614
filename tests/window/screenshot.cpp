// Saves a picture of the window, frame included, with a scenario chosen through
// the real file dialog and its run's success box placed under the window, its
// details shown:
// window_screenshot OUTPUT.png SCENARIO.snr
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

#include "window/qt/form1.h"
#include "window/qt/japanese.h"

int main(int argc, char** argv) {
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: window_screenshot OUTPUT.png SCENARIO.snr\n", stderr);
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  const QString scenario = QString::fromLocal8Bit(argv[2]);
  rumitaku::qt::useJapanese(app);
  rumitaku::qt::Form1 form;
  form.show();
  if (!QTest::qWaitForWindowActive(&form, 5000)) return 1;

  QTimer browse;
  QObject::connect(&browse, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    browse.stop();
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(scenario);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
  });
  browse.start(50);
  form.findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();
  // Back in the number field, as a person would leave it before pressing start.
  auto* startNumber = form.findChild<QLineEdit*>(QStringLiteral("txtStartNo"));
  startNumber->setFocus(Qt::TabFocusReason);
  if (!QTest::qWaitFor([&] { return startNumber->hasFocus(); }, 5000)) return 1;

  bool saved = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) == QMessageBox::ActionRole) button->click();  // 詳細を表示...
    }
    auto* details = box->findChild<QTextEdit*>();
    if (!QTest::qWaitFor([&] { return details != nullptr && details->isVisible(); }, 5000)) {
      box->accept();
      return;
    }
    const QRect frame = form.frameGeometry();
    box->move(frame.left(), frame.bottom() + 12);
    // Moved and drawn, as the window manager has placed it.
    if (!QTest::qWaitFor([&] { return box->frameGeometry().top() > frame.bottom(); }, 5000)) {
      box->accept();
      return;
    }
    QTest::qWait(500);
    const QRect whole = frame.united(box->frameGeometry()).adjusted(-4, -4, 4, 4);
    const QPixmap shot =
        form.screen()->grabWindow(0, whole.x(), whole.y(), whole.width(), whole.height());
    saved = shot.save(output, "PNG");
    box->accept();
  });
  poll.start(50);
  form.findChild<QPushButton*>(QStringLiteral("cmdWrite"))->click();
  return saved ? 0 : 1;
}

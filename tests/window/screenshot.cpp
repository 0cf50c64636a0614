// Saves a picture of the window, frame included, with a scenario chosen through
// the real file dialog: window_screenshot OUTPUT.png SCENARIO.snr
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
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
  rumitaku::window::useJapanese(app);
  rumitaku::window::Form1 form;
  form.show();
  if (!QTest::qWaitForWindowActive(&form, 5000)) return 1;

  QTimer::singleShot(300, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(scenario);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
  });
  form.findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();
  // Back in the number field, as a person would leave it before pressing start.
  form.findChild<QLineEdit*>(QStringLiteral("txtStartNo"))->setFocus(Qt::TabFocusReason);
  QTest::qWait(300);

  const QRect frame = form.frameGeometry();
  const QPixmap shot =
      form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  return shot.save(output, "PNG") ? 0 : 1;
}

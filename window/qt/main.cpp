// rumitaku: shows the main window; closing it ends the program.
#include <QApplication>
#include <QIcon>

#include "window/qt/form1.h"
#include "window/qt/japanese.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("rumitaku"));
  QApplication::setDesktopFileName(QStringLiteral("rumitaku"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/rumitaku/rumitaku.png")));
  rumitaku::window::useJapanese(app);
  rumitaku::window::Form1 form;
  form.show();
  return QApplication::exec();
}

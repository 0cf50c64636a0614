// rumitaku [FILE]: shows the main window, with FILE chosen when it names an
// ordinary file; closing the window ends the program.
#include <QApplication>

#include "window/qt/form1.h"
#include "window/qt/handed_files.h"
#include "window/qt/japanese.h"
#include "window/qt/program_icon.h"

int main(int argc, char** argv) {
  // Takes Qt's own options out of argc and argv, so what is left is the program's.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("rumitaku"));
  QApplication::setDesktopFileName(QStringLiteral("rumitaku"));
  QApplication::setWindowIcon(rumitaku::window::programIcon());
  rumitaku::window::useJapanese(app);
  rumitaku::window::Form1 form;
  if (const auto file = rumitaku::window::fileNamedAtStart(argc, argv)) form.chooseFile(*file);
  form.show();
  return QApplication::exec();
}

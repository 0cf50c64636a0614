// rumitaku [--help | --version] [FILE]: shows the main window, with FILE chosen
// when it names an ordinary file and the form's warning when it names none;
// closing the window ends the program. --help and --version answer on the
// console and open no window; an unknown option and a display that cannot be
// reached end it with a Japanese line and 1.
#include <QApplication>
#include <QCoreApplication>

#include "window/qt/command_line.h"
#include "window/qt/form1.h"
#include "window/qt/japanese.h"
#include "window/qt/no_display.h"
#include "window/qt/program_icon.h"

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("rumitaku"));
  QCoreApplication::setApplicationVersion(QStringLiteral(RUMITAKU_VERSION));
  if (rumitaku::qt::asksOnlyTheConsole(argc, argv)) {
    QCoreApplication console(argc, argv);
    rumitaku::qt::useJapanese(console);
    rumitaku::qt::answerOnTheConsole(console);
    return 0;
  }
  if (rumitaku::qt::refusesUnknownOptions(argc, argv)) return 1;
  rumitaku::qt::NoDisplayWatch noDisplay;
  // Takes Qt's own options out of argc and argv, so what is left is the program's.
  QApplication app(argc, argv);
  noDisplay.watchEnds();
  QApplication::setDesktopFileName(QStringLiteral("rumitaku"));
  QApplication::setWindowIcon(rumitaku::qt::programIcon());
  rumitaku::qt::useJapanese(app);
  rumitaku::qt::Form1 form;
  rumitaku::qt::takeStartArguments(form, argc, argv);
  form.show();
  return QApplication::exec();
}

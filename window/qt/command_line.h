// rumitaku's command line: rumitaku [--help | --version] [FILE...].
#pragma once

#include <QCoreApplication>

#include "window/qt/form1.h"

namespace rumitaku::qt {

// True when the arguments ask for the help or the version, which are answered
// on the console without a window, so without a display.
bool asksOnlyTheConsole(int argc, const char* const* argv);

// Prints the help (or, when only that is asked for, the version) to standard output.
void answerOnTheConsole(const QCoreApplication& app);

// True, after a message naming it as typed, when an option is neither the
// program's nor Qt's; needs no application, so no display.
bool refusesUnknownOptions(int argc, const char* const* argv);

// What the program was started with: the ordinary files chosen, and for the
// names of none, a warning naming each over the window once it shows.
void takeStartArguments(Form1& form, int argc, const char* const* argv);

}  // namespace rumitaku::qt

// Driving a real rumitaku process from outside, as a person at the X display
// would: windows found by their names, real pointer clicks and key presses.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace rumitaku::qt::test {

// Runs a tool to its end and returns its standard output, trimmed.
QString runTool(const QString& program, const QStringList& arguments);

// The X window of the running program whose name matches the regular expression,
// once the window manager has made it the active window; empty after the timeout.
QString waitForActiveWindow(const QString& namePattern, int timeoutMs = 10000);

// For a failure message: the active window's name and the names of the
// program's windows on screen.
std::string windowsOnScreen(qint64 pid);

// Whether a window of that name is still on screen at the end of the timeout.
bool windowStays(qint64 pid, const QString& namePattern, int timeoutMs);

// A single real left click at a point of the window's client area.
void clickAt(const QString& window, int x, int y);

// Types into whatever window has the keyboard, and presses keys there (names
// apart by blanks, one after the other).
void typeText(const QString& text);
void pressKey(const QString& keys);

// The program's windows that are on screen outside the window manager's care
// (menus, popups, completion lists).
QStringList mappedPopupsOf(qint64 pid);

// Starts the program with these arguments in that folder; its output goes to the test's.
bool startProgram(QProcess& program, const QStringList& arguments, const QString& folder = {});

// Closes the program's window as its close box would and waits for the program to end.
bool closeProgram(QProcess& program, const QString& window);

}  // namespace rumitaku::qt::test

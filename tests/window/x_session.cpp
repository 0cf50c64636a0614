/*
 * Acts on a program in another process by running xdotool, xwininfo and wmctrl and reading the
 * text they print. Window ids travel as strings: waitForActiveWindow returns one for clickAt and
 * closeProgram to use, while the checks by process id gather theirs through shownWindowsOf.
 * typeText and pressKey name no window, so the wanted one has to be active before they are called.
 * Exit codes are not looked at, so a tool that fails shows up as empty text or as an action
 * without effect.
 */
#include "tests/window/x_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QtTest/QTest>

namespace rumitaku::qt::test {

// Waits at most five seconds; a tool that cannot start gives an empty string. Trimming drops the
// final line break, so a printed id can be passed on as an argument or compared as text.
QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(5000);
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

namespace {

QString xdotool(const QStringList& arguments) {
  return runTool(QStringLiteral("xdotool"), arguments);
}

}  // namespace

// Matches by name alone, whatever process owns the window, and anywhere in the name unless the
// pattern is anchored.
QString waitForActiveWindow(const QString& namePattern, int timeoutMs) {
  const QRegularExpression name(namePattern);
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QString active = xdotool({QStringLiteral("getactivewindow")});
    if (!active.isEmpty() &&
        name.match(xdotool({QStringLiteral("getwindowname"), active})).hasMatch()) {
      return active;
    }
    QTest::qWait(50);
  }
  return {};
}

namespace {

// The program's windows on screen whose names match. xdotool's own --name search
// is not used, since it matches the main window against patterns in Japanese, and
// its --pid search also returns the window manager's own windows, so both are
// checked here.
QStringList shownWindowsOf(qint64 pid, const QString& namePattern) {
  const QRegularExpression name(namePattern);
  QStringList matching;
  const QStringList shown = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--pid"), QString::number(pid), QString()})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& window : shown) {
    // A window that closes after the search yields no matching process id and is skipped.
    if (xdotool({QStringLiteral("getwindowpid"), window}) != QString::number(pid)) continue;
    if (name.match(xdotool({QStringLiteral("getwindowname"), window})).hasMatch()) {
      matching << window;
    }
  }
  return matching;
}

}  // namespace

// The active window may belong to another program, which shows who took the focus.
std::string windowsOnScreen(qint64 pid) {
  QStringList names;
  for (const QString& window : shownWindowsOf(pid, QString())) {
    names << xdotool({QStringLiteral("getwindowname"), window});
  }
  const QString active = xdotool({QStringLiteral("getactivewindow")});
  const QString activeName = active.isEmpty() ? QStringLiteral("none")
                                              : xdotool({QStringLiteral("getwindowname"), active});
  return QStringLiteral("active: %1; on screen: %2")
      .arg(activeName, names.join(QStringLiteral(" | ")))
      .toStdString();
}

bool windowStays(qint64 pid, const QString& namePattern, int timeoutMs) {
  // Waits the whole time before looking once, so a window that closes midway gives false.
  QTest::qWait(timeoutMs);
  return !shownWindowsOf(pid, namePattern).isEmpty();
}

void clickAt(const QString& window, int x, int y) {
  // Moving and clicking share one call, and --sync holds the click back until the pointer has
  // moved.
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
           window, QString::number(x), QString::number(y), QStringLiteral("click"),
           QStringLiteral("1")});
}

void typeText(const QString& text) {
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void pressKey(const QString& keys) {
  // "Tab Return" becomes two arguments, pressed in turn, while a combination such as "ctrl+a"
  // stays one.
  xdotool(QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

QStringList mappedPopupsOf(qint64 pid) {
  QStringList popups;
  for (const QString& window : shownWindowsOf(pid, QString())) {
    const QString info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    if (info.contains(QStringLiteral("Override Redirect State: yes"))) popups << window;
  }
  return popups;
}

bool startProgram(QProcess& program, const QStringList& arguments, const QString& folder) {
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  if (!folder.isEmpty()) program.setWorkingDirectory(folder);
  program.start(QStringLiteral(RUMITAKU_PROGRAM), arguments);
  // True means only that the process runs; its window may not be up yet.
  return program.waitForStarted(5000);
}

bool closeProgram(QProcess& program, const QString& window) {
  // With -i the window is given by id, not by title, and -c asks it to close, so the program can
  // still run its own closing steps.
  runTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window});
  if (program.waitForFinished(10000)) return true;
  // Ends a program that ignored the request, so that it does not outlive the test; the result is
  // still false.
  program.kill();
  program.waitForFinished(5000);
  return false;
}

}  // namespace rumitaku::qt::test

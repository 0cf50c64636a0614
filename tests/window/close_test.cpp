// Closing the window ends the program, without asking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "tests/window/x_session.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

TEST(Close, CloseButtonEndsTheEventLoop) {
  Form1 form;
  ASSERT_TRUE(showActive(form));
  auto* close = control<QPushButton>(form, "cmdClose");
  QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
  // Fails the test rather than hanging it if nothing ends the loop.
  QTimer::singleShot(5000, qApp, [] { QApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form.isVisible());
}

struct WayOut {
  const char* name;
  // Given the window id, closes it from outside as a person would.
  QStringList (*command)(const QString& window);
  friend void PrintTo(const WayOut& row, std::ostream* out) { *out << row.name; }
};

class ProgramEnds : public ::testing::TestWithParam<WayOut> {};

TEST_P(ProgramEnds, WithExitCodeZero) {
  QProcess program;
  ASSERT_TRUE(startProgram(program, {}));
  const QString window = waitForActiveWindow(QStringLiteral("ルミタク"));
  ASSERT_FALSE(window.isEmpty()) << "the window did not appear";
  QStringList command = GetParam().command(window);
  const QString tool = command.takeFirst();
  runTool(tool, command);
  const bool ended = program.waitForFinished(10000);
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "the program is still running";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(RealProgram, ProgramEnds,
                         ::testing::Values(
                             // The frame's close box: the window manager asks the window to close.
                             WayOut{"CloseBox",
                                    [](const QString& window) {
                                      return QStringList{QStringLiteral("wmctrl"),
                                                         QStringLiteral("-i"), QStringLiteral("-c"),
                                                         window};
                                    }},
                             // A real mouse click on cmdClose at its place in the client area.
                             WayOut{"CloseButtonClicked",
                                    [](const QString& window) {
                                      return QStringList{QStringLiteral("xdotool"),
                                                         QStringLiteral("mousemove"),
                                                         QStringLiteral("--sync"),
                                                         QStringLiteral("--window"),
                                                         window,
                                                         QStringLiteral("644"),
                                                         QStringLiteral("164"),
                                                         QStringLiteral("click"),
                                                         QStringLiteral("1")};
                                    }}),
                         RowName{});

}  // namespace
}  // namespace rumitaku::qt::test

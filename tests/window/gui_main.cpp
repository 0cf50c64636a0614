// Runs the GUI tests inside one QApplication set up as the program sets up its own.
#include <gtest/gtest.h>

#include <QApplication>

#include "window/qt/japanese.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests happens while building, where there is no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Qt's own dialog on every desktop, so the tests can drive it.
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  if (!rumitaku::qt::useJapanese(app)) {
    ADD_FAILURE() << "qtbase_ja.qm is missing";
  }
  return RUN_ALL_TESTS();
}

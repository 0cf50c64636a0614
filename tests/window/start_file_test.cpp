// The file named when the program starts: taken when it is an ordinary file,
// ignored silently otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>

#include "tests/window/support.h"
#include "window/qt/handed_files.h"

namespace rumitaku::window::test {
namespace {

struct StartRow {
  const char* name;
  // The argument as bytes, relative to the fixture's folder unless absolute;
  // nullptr for a start without one.
  const char* argument;
  // The file chosen, in the folder, or nullptr when the argument is ignored.
  const char* chosen;
  friend void PrintTo(const StartRow& row, std::ostream* out) { *out << row.name; }
};

class NamedAtStart : public ::testing::TestWithParam<StartRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
    for (const char* name : {"第一話.snr", "notes.txt", "\x82\xa0.snr"}) {
      std::ofstream(base / name) << "x\r\n";
    }
    std::filesystem::create_directory(base / "folder.snr");
    std::filesystem::create_symlink(base / "第一話.snr", base / "link.snr");
    ASSERT_EQ(::mkfifo((base / "pipe.snr").c_str(), 0600), 0);
    previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
  }
  void TearDown() override { QDir::setCurrent(previous); }
  QTemporaryDir folder;
  QString previous;
};

TEST_P(NamedAtStart, ChoosesAnOrdinaryFileOnly) {
  const QByteArray program("rumitaku");
  const QByteArray argument(GetParam().argument == nullptr ? "" : GetParam().argument);
  const char* argv[] = {program.constData(), argument.constData(), nullptr};
  const int argc = GetParam().argument == nullptr ? 1 : 2;
  const std::optional<QString> chosen = fileNamedAtStart(argc, argv);
  if (GetParam().chosen == nullptr) {
    EXPECT_EQ(chosen, std::nullopt);
  } else {
    EXPECT_EQ(chosen, folder.filePath(QString::fromUtf8(GetParam().chosen)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, NamedAtStart,
    ::testing::Values(StartRow{"None", nullptr, nullptr},
                      StartRow{"Scenario", "第一話.snr", "第一話.snr"},
                      StartRow{"DotsInThePath", "./folder.snr/../第一話.snr", "第一話.snr"},
                      // Named by hand, any ordinary file is taken; the run decides on it.
                      StartRow{"OtherExtension", "notes.txt", "notes.txt"},
                      StartRow{"LinkToAFile", "link.snr", "link.snr"},
                      StartRow{"Folder", "folder.snr", nullptr},
                      StartRow{"Pipe", "pipe.snr", nullptr},
                      StartRow{"Missing", "missing.snr", nullptr}, StartRow{"Empty", "", nullptr},
                      // Shift_JIS bytes that are not UTF-8: the name cannot be held unchanged.
                      StartRow{"NameNotInUtf8", "\x82\xa0.snr", nullptr}),
    RowName{});

}  // namespace
}  // namespace rumitaku::window::test

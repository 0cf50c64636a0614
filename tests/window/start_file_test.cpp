// The file named when the program starts: taken when it is an ordinary file,
// warned about as a run would when it names none, ignored when there is no
// name that can be held.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QtTest/QTest>

#include "renumber/messages.h"
#include "tests/window/support.h"
#include "window/qt/command_line.h"
#include "window/qt/handed_files.h"

namespace rumitaku::qt::test {
namespace {

struct StartRow {
  const char* name;
  // The argument as bytes, relative to the fixture's folder unless absolute;
  // nullptr for a start without one.
  const char* argument;
  // The file chosen, in the folder, or nullptr when none is.
  const char* chosen;
  // Whether the window says that the file is not there.
  bool warned;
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

TEST_P(NamedAtStart, ChoosesAnOrdinaryFileAndWarnsOfANameWithoutOne) {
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
  EXPECT_EQ(namesNoFileAtStart(argc, argv), GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, NamedAtStart,
    ::testing::Values(StartRow{"None", nullptr, nullptr, false},
                      StartRow{"Scenario", "第一話.snr", "第一話.snr", false},
                      StartRow{"DotsInThePath", "./folder.snr/../第一話.snr", "第一話.snr", false},
                      // Named by hand, any ordinary file is taken; the run decides on it.
                      StartRow{"OtherExtension", "notes.txt", "notes.txt", false},
                      StartRow{"LinkToAFile", "link.snr", "link.snr", false},
                      StartRow{"Folder", "folder.snr", nullptr, true},
                      StartRow{"Pipe", "pipe.snr", nullptr, true},
                      StartRow{"Missing", "missing.snr", nullptr, true},
                      StartRow{"MissingFolder", "gone/第一話.snr", nullptr, true},
                      StartRow{"Empty", "", nullptr, false},
                      // Shift_JIS bytes that are not UTF-8: the name cannot be held unchanged.
                      StartRow{"NameNotInUtf8", "\x82\xa0.snr", nullptr, false}),
    RowName{});

// As the program starts: the form's own warning over the shown window, and
// nothing chosen; a file that is there is chosen without a word.
TEST(StartArguments, ANameWithoutAFileIsTheFormsWarningAFileIsChosen) {
  QTemporaryDir folder;
  const QByteArray program("rumitaku");
  const QByteArray missing = QFile::encodeName(folder.filePath(QStringLiteral("無い.snr")));
  const char* argv[] = {program.constData(), missing.constData(), nullptr};
  Form1 form;
  takeStartArguments(form, 2, argv);
  auto seen = answerNextMessage();
  form.show();
  // The box can open before the window manager has given the form focus, and
  // takes it; so the form is asked to be active only once the box is gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen->has_value(); }, 5000)) << "no warning";
  EXPECT_EQ(seen->value().text, QString::fromStdU16String(std::u16string(kScenarioMissing)));
  EXPECT_EQ(seen->value().icon, QMessageBox::Warning);
  EXPECT_EQ(seen->value().parent, &form);
  ASSERT_TRUE(showActive(form));
  EXPECT_EQ(control<QLabel>(form, "lblFilePath")->text(), QString());

  const QString present = folder.filePath(QStringLiteral("第一話.snr"));
  writeBytes(present, "x\r\n");
  const QByteArray presentBytes = QFile::encodeName(present);
  const char* argvPresent[] = {program.constData(), presentBytes.constData(), nullptr};
  Form1 chosen;
  takeStartArguments(chosen, 2, argvPresent);
  ASSERT_TRUE(showActive(chosen));
  QTest::qWait(200);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(control<QLabel>(chosen, "lblFilePath")->text(), present);
}

}  // namespace
}  // namespace rumitaku::qt::test

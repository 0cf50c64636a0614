// The files named when the program starts: each ordinary file taken, each
// name of none warned about as a run would, a name that cannot be held ignored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "window/qt/command_line.h"
#include "window/qt/handed_files.h"

namespace rumitaku::qt::test {
namespace {

// What the window says of a name that is no ordinary file, as a person reads
// the run's words.
enum class Refusal { Missing, Folder, Pipe };

QString refusalText(Refusal refusal, const QString& path) {
  switch (refusal) {
    case Refusal::Missing:
      return QStringLiteral("シナリオファイルが存在しません\r\n「") + path + QStringLiteral("」");
    case Refusal::Folder:
      return QStringLiteral("シナリオファイルが存在しません\r\n「") + path +
             QStringLiteral("」はフォルダーです。シナリオファイル（.snr）を選んでください。");
    case Refusal::Pipe:
      break;
  }
  return QStringLiteral("シナリオファイル「") + path +
         QStringLiteral(
             "」は通常のファイルではありません。\r\n名前付きパイプやデバイスは"
             "読み込めません。通常のファイルを指定してください。");
}

struct StartRow {
  const char* name;
  // The arguments as bytes, relative to the fixture's folder unless absolute.
  std::vector<const char*> arguments;
  // The files chosen, in the folder, in order.
  std::vector<const char*> chosen;
  // What the window says, for each name of no ordinary file, in order.
  std::vector<std::pair<Refusal, const char*>> refused;
  friend void PrintTo(const StartRow& row, std::ostream* out) { *out << row.name; }
};

class NamedAtStart : public ::testing::TestWithParam<StartRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
    for (const char* name : {"第一話.snr", "第二話.snr", "notes.txt", "\x82\xa0.snr"}) {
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

TEST_P(NamedAtStart, ChoosesTheOrdinaryFilesAndNamesEachNameWithoutOne) {
  std::vector<const char*> argv{"rumitaku"};
  argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  argv.push_back(nullptr);
  const form::StartFiles files = filesNamedAtStart(static_cast<int>(argv.size() - 1), argv.data());
  QStringList taken;
  for (const auto& path : files.chosen) taken << QString::fromStdU16String(path.u16string());
  QStringList chosen;
  for (const char* name : GetParam().chosen) chosen << folder.filePath(QString::fromUtf8(name));
  EXPECT_EQ(taken, chosen);
  std::vector<QString> refused;
  for (const std::u16string& text : files.refused)
    refused.push_back(QString::fromStdU16String(text));
  std::vector<QString> expected;
  for (const auto& [kind, name] : GetParam().refused) {
    expected.push_back(refusalText(kind, folder.filePath(QString::fromUtf8(name))));
  }
  EXPECT_EQ(refused, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, NamedAtStart,
    ::testing::Values(
        StartRow{"None", {}, {}, {}}, StartRow{"Scenario", {"第一話.snr"}, {"第一話.snr"}, {}},
        StartRow{"DotsInThePath", {"./folder.snr/../第一話.snr"}, {"第一話.snr"}, {}},
        // Named by hand, any ordinary file is taken; the run decides on it.
        StartRow{"OtherExtension", {"notes.txt"}, {"notes.txt"}, {}},
        StartRow{"LinkToAFile", {"link.snr"}, {"link.snr"}, {}},
        StartRow{"Folder", {"folder.snr"}, {}, {{Refusal::Folder, "folder.snr"}}},
        StartRow{"Pipe", {"pipe.snr"}, {}, {{Refusal::Pipe, "pipe.snr"}}},
        StartRow{"Missing", {"missing.snr"}, {}, {{Refusal::Missing, "missing.snr"}}},
        StartRow{"MissingFolder", {"gone/第一話.snr"}, {}, {{Refusal::Missing, "gone/第一話.snr"}}},
        StartRow{"Empty", {""}, {}, {}},
        // Shift_JIS bytes that are not UTF-8: the name cannot be held unchanged.
        StartRow{"NameNotInUtf8", {"\x82\xa0.snr"}, {}, {}},
        StartRow{"SeveralInTheirOrder",
                 {"第二話.snr", "notes.txt", "第一話.snr"},
                 {"第二話.snr", "notes.txt", "第一話.snr"},
                 {}},
        StartRow{"SeveralWithBadNamesAmongThem",
                 {"missing.snr", "第一話.snr", "folder.snr", "", "第二話.snr"},
                 {"第一話.snr", "第二話.snr"},
                 {{Refusal::Missing, "missing.snr"}, {Refusal::Folder, "folder.snr"}}}),
    RowName{});

// As the program starts: a warning naming the file over the shown window, and
// nothing chosen; a file that is there is chosen without a word.
TEST(StartArguments, ANameWithoutAFileIsNamedInAWarningOverTheWindow) {
  QTemporaryDir folder;
  QDir(folder.path()).mkdir(QStringLiteral("章.snr"));
  const QString missing = folder.filePath(QStringLiteral("無い.snr"));
  const QString inFolder = folder.filePath(QStringLiteral("章.snr"));
  struct Case {
    const char* name;
    QString argument;
    QString text;
  };
  const Case cases[] = {
      {"missing", missing, refusalText(Refusal::Missing, missing)},
      {"folder", inFolder, refusalText(Refusal::Folder, inFolder)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray program("rumitaku");
    const QByteArray argument = QFile::encodeName(c.argument);
    const char* argv[] = {program.constData(), argument.constData(), nullptr};
    Form1 form;
    takeStartArguments(form, 2, argv);
    QRect box;
    QRect window;
    auto seen = answerNextMessage(nullptr, [&](QMessageBox* shown) {
      box = shown->frameGeometry();
      window = form.frameGeometry();
    });
    form.show();
    // The box can open before the window manager has given the form focus, and
    // takes it; so the form is asked to be active only once the box is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->has_value(); }, 5000)) << "no warning";
    EXPECT_EQ(seen->value().text,
              QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(seen->value().icon, QMessageBox::Warning);
    EXPECT_EQ(seen->value().parent, &form);
    EXPECT_TRUE(window.contains(box.center()))
        << "the box at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
        << ", the window at " << window.x() << "," << window.y();
    ASSERT_TRUE(showActive(form));
    EXPECT_EQ(control<QLabel>(form, "lblFilePath")->text(), QString());
  }

  const QString present = folder.filePath(QStringLiteral("第一話.snr"));
  writeBytes(present, "x\r\n");
  const QByteArray program("rumitaku");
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

// Files dropped on the window: chosen as if browsed when one is a scenario, refused otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct DropRow {
  const char* name;
  // Names in the fixture's folder, or whole URLs where they contain "://".
  std::vector<const char*> dropped;
  Qt::DropActions offered;
  // The first file that is chosen, or nullptr when the drop is refused.
  const char* chosen;
  // What lblFilePath says after the path: how many more scenarios were chosen.
  const char* more = "";
  friend void PrintTo(const DropRow& row, std::ostream* out) { *out << row.name; }
};

class DroppedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"第一話.snr", "second.snr", "UPPER.SNR", "notes.txt"}) {
      writeBytes(folder.filePath(QString::fromUtf8(name)), "x\r\n");
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.snr")));
    ASSERT_TRUE(showActive(form));
    path = control<QLabel>(form, "lblFilePath");
  }
  QString inFolder(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
  QMimeData* dragged(const std::vector<const char*>& names) const {
    QList<QUrl> urls;
    for (const char* name : names) {
      urls << (QByteArray(name).contains("://") ? QUrl(QString::fromUtf8(name))
                                                : QUrl::fromLocalFile(inFolder(name)));
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
  }
  // Drags the data over target and drops it there, as the window system delivers it.
  // Returns whether the drag was accepted, and with which action.
  std::pair<bool, Qt::DropAction> dragAndDrop(QWidget* target, QMimeData* data,
                                              Qt::DropActions offered) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), offered, data, Qt::LeftButton, Qt::NoModifier);
    move.setAccepted(enter.isAccepted());
    QApplication::sendEvent(target, &move);
    const bool accepted = enter.isAccepted() && move.isAccepted();
    const Qt::DropAction action = move.dropAction();
    // A window system drops only where the drag was taken; sent anyway, a refused
    // drop must still change nothing.
    QDropEvent drop(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return {accepted, action};
  }
  // What the next browse offers, read from the dialog and then cancelled.
  QStringList nextBrowseStart() {
    QStringList filledIn;
    whenModalOpens([&](QWidget* modal) {
      waitForListing(modal);
      filledIn = qobject_cast<QFileDialog*>(modal)->selectedFiles();
      qobject_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(control<QPushButton>(form, "cmdBrowse"), Qt::LeftButton);
    return filledIn;
  }
  // Nothing ran: no new file beside the scenarios and no message open.
  void expectNothingRan() {
    settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*_rnm.snr")}).isEmpty());
  }
  QTemporaryDir folder;
  Form1 form;
  QLabel* path = nullptr;
};

class DropTable : public DroppedFiles, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DropTable, ChoosesEveryScenarioOrRefuses) {
  std::unique_ptr<QMimeData> data(dragged(GetParam().dropped));
  const auto [accepted, action] = dragAndDrop(&form, data.get(), GetParam().offered);
  if (GetParam().chosen == nullptr) {
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(path->text().isEmpty());
    expectNothingRan();
    return;
  }
  const QString chosen = inFolder(GetParam().chosen);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(action, Qt::CopyAction);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(chosen) + QString::fromUtf8(GetParam().more));
  expectNothingRan();
  EXPECT_EQ(nextBrowseStart(), QStringList{chosen});
}

INSTANTIATE_TEST_SUITE_P(
    LocalFiles, DropTable,
    ::testing::Values(
        DropRow{"OneScenario", {"第一話.snr"}, kFileManagerActions, "第一話.snr"},
        DropRow{"ExtensionInCapitals", {"UPPER.SNR"}, kFileManagerActions, "UPPER.SNR"},
        DropRow{"TwoScenariosTakeBoth",
                {"second.snr", "第一話.snr"},
                kFileManagerActions,
                "second.snr",
                " ほか 1 個"},
        DropRow{"ScenarioAfterOtherThings",
                {"notes.txt", "folder.snr", "missing.snr", "UPPER.SNR"},
                kFileManagerActions,
                "UPPER.SNR"},
        DropRow{"OnlyTheScenariosAmongOtherThingsCount",
                {"second.snr", "notes.txt", "UPPER.SNR", "folder.snr", "第一話.snr"},
                kFileManagerActions,
                "second.snr",
                " ほか 2 個"},
        DropRow{"CopyOfferedAlone", {"第一話.snr"}, Qt::CopyAction, "第一話.snr"},
        DropRow{"FolderNamedLikeAScenario", {"folder.snr"}, kFileManagerActions, nullptr},
        DropRow{"TextFile", {"notes.txt"}, kFileManagerActions, nullptr},
        DropRow{"MissingFile", {"missing.snr"}, kFileManagerActions, nullptr},
        DropRow{"RemoteFile", {"sftp://localhost/tmp/a.snr"}, kFileManagerActions, nullptr},
        DropRow{"NoCopyOffered", {"第一話.snr"}, Qt::MoveAction, nullptr}),
    RowName{});

TEST_F(DroppedFiles, TextWithoutFilesIsRefused) {
  auto data = std::make_unique<QMimeData>();
  data->setText(inFolder("第一話.snr"));
  const auto [accepted, action] = dragAndDrop(&form, data.get(), kFileManagerActions);
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(path->text().isEmpty());
}

// The number field takes dropped text of its own, but a dropped file is the form's:
// it is chosen, and the field keeps its number.
TEST_F(DroppedFiles, OnTheNumberFieldChoosesTheFileAndLeavesTheNumber) {
  auto* number = control<QLineEdit>(form, "txtStartNo");
  std::unique_ptr<QMimeData> data(dragged({"第一話.snr"}));
  // File managers put the path as text beside the URL.
  data->setText(inFolder("第一話.snr"));
  const auto [accepted, action] = dragAndDrop(number, data.get(), kFileManagerActions);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(action, Qt::CopyAction);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(inFolder("第一話.snr")));
  EXPECT_EQ(number->text(), QStringLiteral("0000"));
}

// A drop replaces an earlier choice, and a refused one keeps it.
TEST_F(DroppedFiles, LaterDropsReplaceOrKeepTheChoice) {
  std::unique_ptr<QMimeData> first(dragged({"第一話.snr"}));
  dragAndDrop(&form, first.get(), kFileManagerActions);
  std::unique_ptr<QMimeData> refused(dragged({"notes.txt"}));
  dragAndDrop(&form, refused.get(), kFileManagerActions);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(inFolder("第一話.snr")));
  std::unique_ptr<QMimeData> second(dragged({"second.snr"}));
  dragAndDrop(&form, second.get(), kFileManagerActions);
  EXPECT_EQ(path->text(), QDir::toNativeSeparators(inFolder("second.snr")));
  EXPECT_EQ(nextBrowseStart(), QStringList{inFolder("second.snr")});
}

}  // namespace
}  // namespace rumitaku::qt::test

// A real drag at the X display: a file dragged with the mouse (xdotool) from another
// window of the test and dropped on one of the form's controls, so that Qt itself picks
// the widget under the pointer and delivers the drag's events to it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QUrl>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

// A window that starts dragging its files when pressed, as a file manager does.
class DragSource : public QWidget {
 public:
  explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
    setWindowTitle(QStringLiteral("drag source"));
    resize(120, 80);
  }
  Qt::DropAction result = Qt::IgnoreAction;
  bool ended = false;

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* drag = new QDrag(this);
    auto* files = new QMimeData;
    files->setUrls(urls_);
    files->setText(urls_.first().toLocalFile());
    drag->setMimeData(files);
    result = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    ended = true;
  }

 private:
  QList<QUrl> urls_;
};

struct RealDragRow {
  const char* name;
  const char* target;  // object name of the control dropped on
  const char* file;
  bool taken;
  friend void PrintTo(const RealDragRow& row, std::ostream* out) { *out << row.name; }
};

class RealDrag : public ::testing::TestWithParam<RealDragRow> {};

TEST_P(RealDrag, DropsOnTheControls) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(QString::fromUtf8(GetParam().file));
  writeBytes(file, "x\r\n");
  Form1 form;
  ASSERT_TRUE(showActive(form));
  DragSource source({QUrl::fromLocalFile(file)});
  source.move(form.frameGeometry().left(), form.frameGeometry().bottom() + 40);
  source.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
  settle();
  QWidget* target = control<QWidget>(form, GetParam().target);
  const QPoint from = source.mapToGlobal(QPoint(60, 40));
  const QPoint to = target->mapToGlobal(QPoint(target->width() / 2, target->height() / 2));
  const auto at = [](const QPoint& p) {
    return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                       QStringLiteral("sleep"), QStringLiteral("0.2")};
  };
  QStringList steps = at(from);
  steps << QStringLiteral("mousedown") << QStringLiteral("1");
  steps << at(from + QPoint(20, -20)) << at(to + QPoint(3, 0)) << at(to);
  steps << QStringLiteral("mouseup") << QStringLiteral("1");
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), steps);
  ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
  // xdotool has sent every event; the drag ends once this process has read them all.
  ASSERT_TRUE(QTest::qWaitFor([&] { return source.ended; }, 5000)) << "the drag did not end";
  auto* path = control<QLabel>(form, "lblFilePath");
  if (GetParam().taken) {
    EXPECT_EQ(source.result, Qt::CopyAction);
    EXPECT_EQ(path->text(), QDir::toNativeSeparators(file));
  } else {
    EXPECT_EQ(source.result, Qt::IgnoreAction);
    EXPECT_TRUE(path->text().isEmpty());
  }
  EXPECT_EQ(control<QLineEdit>(form, "txtStartNo")->text(), QStringLiteral("0000"));
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, RealDrag,
    ::testing::Values(RealDragRow{"ScenarioOnTheLabel", "lblFilePath", "scene.snr", true},
                      RealDragRow{"ScenarioOnTheStartButton", "cmdWrite", "scene.snr", true},
                      RealDragRow{"ScenarioOnTheNumberField", "txtStartNo", "scene.snr", true},
                      RealDragRow{"TextFileOnTheLabel", "lblFilePath", "notes.txt", false},
                      RealDragRow{"TextFileOnTheNumberField", "txtStartNo", "notes.txt", false}),
    RowName{});

}  // namespace
}  // namespace rumitaku::qt::test

// The Qt window as it opens: its size fixed, the window manager's hints, the
// controls' kinds, the fit of every text. Texts, places and focus: the shared table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QtTest/QTest>

#include "tests/window/support.h"
#include "window/qt/form1.h"

namespace rumitaku::qt::test {
namespace {

// The Qt class each control of the form must be; its text and place are in the shared table.
struct ControlRow {
  const char* name;
  // Checked with QObject::inherits, so a subclass of the named Qt class passes as well.
  const char* kind;
};

const std::vector<ControlRow> kControls = {
    {"Label1_3", "QLabel"},      {"Label2", "QLabel"},        {"txtStartNo", "QLineEdit"},
    {"chkSub", "QCheckBox"},     {"Label1_2", "QLabel"},      {"cmdBrowse", "QPushButton"},
    {"lblFilePath", "QLabel"},   {"cmdWrite", "QPushButton"}, {"Label1_5", "QLabel"},
    {"cmdClose", "QPushButton"},
};

// Properties of the window as the X server holds them, in xprop's words.
QString xprop(const QWidget& window, std::initializer_list<const char*> properties) {
  // winId gives the native X window's number, which QString::number writes in decimal; xprop takes
  // it after -id.
  QStringList arguments{QStringLiteral("-id"), QString::number(window.winId())};
  for (const char* property : properties) arguments << QString::fromLatin1(property);
  QProcess process;
  process.start(QStringLiteral("xprop"), arguments);
  // An xprop that cannot start or runs past five seconds gives an empty string, so a caller must
  // look for something it expects before it trusts that something is absent.
  if (!process.waitForFinished(5000)) return {};
  return QString::fromLatin1(process.readAllStandardOutput());
}

class StartState : public ::testing::Test {
 protected:
  // The X server and window manager hold a window's properties only once it is shown, so each test
  // starts from an active form.
  void SetUp() override { ASSERT_TRUE(showActive(form)); }
  Form1 form;
};

TEST_F(StartState, FixedSizeAndIcon) {
  // Equal minimum and maximum sizes leave the user nothing to resize to.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.size(), form.minimumSize());
  EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));
}

// The hints that the window gives its window manager, read back from the X server.
TEST_F(StartState, AsksForAFixedSizeAndNoMinimiseOrMaximise) {
  const QString hints = xprop(form, {"WM_NORMAL_HINTS", "_MOTIF_WM_HINTS"});
  EXPECT_TRUE(hints.contains(QStringLiteral("minimum size: 693 by 195"))) << hints.toStdString();
  EXPECT_TRUE(hints.contains(QStringLiteral("maximum size: 693 by 195")));
  // Keeps what follows the equals sign, cuts it at the line's end and splits it at the commas. A
  // line ending in "= 0x3, 0x24, 0x1a, 0x0, 0x0" gives five items: the flags at 0, the functions
  // at 1, the decorations at 2.
  const QStringList motif = hints.section(QStringLiteral("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = "), 1)
                                .section(QLatin1Char('\n'), 0, 0)
                                .split(QStringLiteral(", "));
  // Without the property the split yields a single empty item, so the size is checked before items
  // 1 and 2 are read.
  ASSERT_GE(motif.size(), 3) << hints.toStdString();
  const uint functions = motif[1].toUInt(nullptr, 16);
  const uint decorations = motif[2].toUInt(nullptr, 16);
  // In Motif hints the All bit turns the meaning round: the other bits then name what is taken
  // away. It must be clear for the bits below to count as what is granted. Functions of 0x24, or
  // 32 + 4, pass: none of 1, 8 and 16 is set, and 32 is.
  enum : uint { kFuncAll = 1, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
  enum : uint { kDecorAll = 1, kDecorMinimize = 32, kDecorMaximize = 64 };
  EXPECT_EQ(functions & (kFuncAll | kFuncMinimize | kFuncMaximize), 0u);
  EXPECT_NE(functions & kFuncClose, 0u);
  EXPECT_EQ(decorations & (kDecorAll | kDecorMinimize | kDecorMaximize), 0u);
}

TEST_F(StartState, WindowManagerOffersCloseButNoResizeOrMaximise) {
  const QString actions = xprop(form, {"_NET_WM_ALLOWED_ACTIONS"});
  // An empty answer from xprop would hold none of the banned actions either, so an action that
  // must be there is asserted first.
  ASSERT_TRUE(actions.contains(QStringLiteral("_NET_WM_ACTION_MOVE"))) << actions.toStdString();
  EXPECT_TRUE(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")));
  for (const char* banned :
       {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(actions.contains(QString::fromLatin1(banned))) << banned;
  }
}

TEST_F(StartState, EachControlIsOfItsKindAndShown) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    // Looked up as a plain QWidget, so that a control of the wrong class is reported by the kind
    // check below.
    auto* widget = control<QWidget>(form, row.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->inherits(row.kind));
    EXPECT_TRUE(widget->isVisible());
  }
}

TEST_F(StartState, PathLabelIsBorderedAndCannotBeTypedInto) {
  auto* path = control<QLabel>(form, "lblFilePath");
  EXPECT_GT(path->frameWidth(), 0);
  QTest::mouseClick(path, Qt::LeftButton);
  // The key goes to whichever widget has the focus after the click, so it would reach the label if
  // the click had focused it.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
  EXPECT_TRUE(path->text().isEmpty());
  EXPECT_NE(QApplication::focusWidget(), path);
}

// Every text must fit its box with the font the window uses, Japanese glyphs included.
TEST_F(StartState, EveryTextFitsItsBox) {
  for (const char* name : {"Label1_3", "Label2", "Label1_2", "Label1_5"}) {
    auto* label = control<QLabel>(form, name);
    // The size hint is measured from the label's own text and font; a hint larger than the label
    // means cut-off text.
    const QSize need = label->sizeHint();
    EXPECT_LE(need.width(), label->width()) << name;
    EXPECT_LE(need.height(), label->height()) << name;
  }
  auto* check = control<QCheckBox>(form, "chkSub");
  QStyleOptionButton box;
  box.initFrom(check);
  box.text = check->text();
  // The style's contents area leaves out the tick box itself, so the text is measured against the
  // room beside it.
  const QRect beside = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &box, check);
  EXPECT_LE(check->fontMetrics().horizontalAdvance(check->text()), beside.width());
  EXPECT_LE(check->fontMetrics().height(), beside.height());
  for (const char* name : {"cmdBrowse", "cmdWrite", "cmdClose"}) {
    auto* button = control<QPushButton>(form, name);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics = button->fontMetrics();
    EXPECT_LE(metrics.horizontalAdvance(button->text()), contents.width()) << name;
    EXPECT_LE(metrics.height(), contents.height()) << name;
  }
  auto* number = control<QLineEdit>(form, "txtStartNo");
  QStyleOptionFrame frame;
  frame.initFrom(number);
  // initFrom fills in only what all widgets share, so the frame width and sunken state that a line
  // edit draws with are added by hand before the style is asked for the contents area.
  frame.lineWidth = number->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, number);
  frame.state |= QStyle::State_Sunken;
  // Inside its frame Qt's line edit keeps two pixels each side and one above and below.
  const QRect room = number->style()
                         ->subElementRect(QStyle::SE_LineEditContents, &frame, number)
                         .marginsRemoved(number->textMargins())
                         .adjusted(2, 1, -2, -1);
  const QFontMetrics metrics = number->fontMetrics();
  for (const QString& text : {QStringLiteral("0000"), QStringLiteral("9999")}) {
    EXPECT_LE(metrics.horizontalAdvance(text), room.width()) << text.toStdString();
  }
  EXPECT_LE(metrics.height(), room.height());
}

}  // namespace
}  // namespace rumitaku::qt::test

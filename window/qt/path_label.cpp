#include "window/qt/path_label.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>

#include "window/form/handed_files.h"
#include "window/form/message_lines.h"

namespace rumitaku::qt {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void PathLabel::setPath(const QString& path, qsizetype more) {
  path_ = path;
  moreText_ = QString::fromStdU16String(form::pathLine(u"", static_cast<std::size_t>(more)));
  // A tooltip as wide as a long path would run off the screen.
  setToolTip(QString::fromStdU16String(form::brokenAtPathSeparators(path.toStdU16String()))
                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
             moreText_);
  showFitting();
}

void PathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  showFitting();
}

void PathLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) showFitting();
}

// The file name stays whole when it fits, the folders give way in their
// middle; how many more files are chosen always shows.
void PathLabel::showFitting() {
  const QFontMetrics metrics = fontMetrics();
  const int room = contentsRect().width() - 2 * margin() - metrics.horizontalAdvance(moreText_);
  setText(fittingPath(metrics, room) + moreText_);
}

QString PathLabel::fittingPath(const QFontMetrics& metrics, int room) const {
  if (metrics.horizontalAdvance(path_) <= room) return path_;
  const auto nameStart = path_.lastIndexOf(QDir::separator()) + 1;
  const QString name = path_.mid(nameStart);
  const int folderRoom = room - metrics.horizontalAdvance(name);
  if (nameStart == 0 || folderRoom < metrics.horizontalAdvance(QStringLiteral("……"))) {
    return metrics.elidedText(path_, Qt::ElideMiddle, room);
  }
  return metrics.elidedText(path_.left(nameStart), Qt::ElideMiddle, folderRoom) + name;
}

}  // namespace rumitaku::qt

// lblFilePath: holds the chosen path whole, and shows as much of it as fits,
// its end (the file name) always, with the whole path as its tooltip. With
// more files chosen after it, it says how many after the path (form::pathLine).
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>

namespace rumitaku::qt {

class PathLabel : public QLabel {
 public:
  explicit PathLabel(QWidget* parent = nullptr);

  // The path as chosen, in native separators; what a run reads.
  const QString& path() const { return path_; }
  void setPath(const QString& path, qsizetype more = 0);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void showFitting();
  QString fittingPath(const QFontMetrics& metrics, int room) const;

  QString path_;
  QString moreText_;  // 「 ほか N 個」 or empty
};

}  // namespace rumitaku::qt

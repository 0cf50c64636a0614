// lblFilePath: holds the chosen path whole, and shows as much of it as fits,
// its end (the file name) always, with the whole path as its tooltip.
#pragma once

#include <QLabel>
#include <QString>

namespace rumitaku::qt {

class PathLabel : public QLabel {
 public:
  explicit PathLabel(QWidget* parent = nullptr);

  // The path as chosen, in native separators; what a run reads.
  const QString& path() const { return path_; }
  void setPath(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void showFitting();

  QString path_;
};

}  // namespace rumitaku::qt

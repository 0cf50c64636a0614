#include "window/qt/handed_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rumitaku::window {
namespace {

// A regular file, or a link to one; folders, devices and pipes are not.
std::optional<QString> ordinaryFile(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QFileInfo info(path);
  if (!info.isFile()) return std::nullopt;
  return QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace

std::optional<QString> firstDroppedScenario(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (!path.endsWith(QStringLiteral(".snr"), Qt::CaseInsensitive)) continue;
    if (auto file = ordinaryFile(path)) return file;
  }
  return std::nullopt;
}

std::optional<QString> fileNamedAtStart(int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const QByteArray bytes(argv[1]);
  const QString name = QFile::decodeName(bytes);
  // A name that is not valid in the file-name encoding would come back as another
  // name (U+FFFD in place of its bytes), which must never be chosen instead.
  if (QFile::encodeName(name) != bytes) return std::nullopt;
  return ordinaryFile(name);
}

}  // namespace rumitaku::window

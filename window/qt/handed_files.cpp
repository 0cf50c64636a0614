#include "window/qt/handed_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>

#include "window/form/handed_files.h"

namespace rumitaku::qt {
namespace {

std::filesystem::path pathOf(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

QString absolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The argument as a name, unless it is empty or its bytes would not come back
// from the QString (U+FFFD in place of bytes invalid in the file-name encoding).
std::optional<QString> nameOf(const char* argument) {
  if (argument == nullptr) return std::nullopt;
  const QByteArray bytes(argument);
  const QString name = QFile::decodeName(bytes);
  if (name.isEmpty() || QFile::encodeName(name) != bytes) return std::nullopt;
  return name;
}

}  // namespace

QStringList droppedScenarios(const QList<QUrl>& urls) {
  QStringList scenarios;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) continue;
    const QString local = url.toLocalFile();
    if (form::isDroppableScenario(pathOf(local))) scenarios << absolute(local);
  }
  return scenarios;
}

form::StartFiles filesNamedAtStart(int argc, const char* const* argv) {
  std::vector<std::filesystem::path> named;
  for (int i = 1; i < argc; ++i) {
    if (const std::optional<QString> name = nameOf(argv[i]))
      named.push_back(pathOf(absolute(*name)));
  }
  return form::startFilesOf(named);
}

}  // namespace rumitaku::qt

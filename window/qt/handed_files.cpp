#include "window/qt/handed_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <vector>

#include "window/form/handed_files.h"

namespace rumitaku::qt {
namespace {

std::filesystem::path pathOf(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

QString absolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

std::optional<QString> firstDroppedScenario(const QList<QUrl>& urls) {
  std::vector<QString> local;
  std::vector<std::filesystem::path> paths;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) continue;
    local.push_back(url.toLocalFile());
    paths.push_back(pathOf(local.back()));
  }
  const auto chosen = form::firstDroppableScenario(paths);
  if (!chosen) return std::nullopt;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i] == *chosen) return absolute(local[i]);
  }
  return std::nullopt;
}

namespace {

// The first argument as a name, unless there is none, it is empty, or its
// bytes would not come back from the QString: a name that is not valid in the
// file-name encoding (U+FFFD in place of its bytes) names another file.
std::optional<QString> firstArgument(int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const QByteArray bytes(argv[1]);
  const QString name = QFile::decodeName(bytes);
  if (name.isEmpty() || QFile::encodeName(name) != bytes) return std::nullopt;
  return name;
}

}  // namespace

std::optional<QString> fileNamedAtStart(int argc, const char* const* argv) {
  const auto name = firstArgument(argc, argv);
  if (!name || !form::isStartupFile(pathOf(*name))) return std::nullopt;
  return absolute(*name);
}

bool namesNoFileAtStart(int argc, const char* const* argv) {
  const auto name = firstArgument(argc, argv);
  return name && !form::isStartupFile(pathOf(*name));
}

}  // namespace rumitaku::qt

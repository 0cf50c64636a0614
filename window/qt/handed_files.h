// Files handed to the window from outside the dialog: dropped on it, or named
// when the program starts.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace rumitaku::qt {

// The first of the dropped URLs that is a local ordinary file whose name ends
// in .snr (any case), as an absolute path; nothing when none is.
std::optional<QString> firstDroppedScenario(const QList<QUrl>& urls);

// The file named as the first argument left after Qt took its own, as an
// absolute path; nothing when there is none, when it is not an ordinary file,
// or when its bytes do not survive the trip through a QString unchanged.
std::optional<QString> fileNamedAtStart(int argc, const char* const* argv);

// True when the first argument is a name that fileNamedAtStart would take but
// that names no ordinary file (nothing is there, or a folder, a pipe): the
// window says so as a run would.
bool namesNoFileAtStart(int argc, const char* const* argv);

}  // namespace rumitaku::qt

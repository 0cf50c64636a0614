// Files handed to the window from outside the dialog: dropped on it, or named
// when the program starts.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "window/form/handed_files.h"

namespace rumitaku::qt {

// The dropped URLs that are local ordinary files whose names end in .snr
// (any case), in their order, as absolute paths.
QStringList droppedScenarios(const QList<QUrl>& urls);

// What the arguments left after Qt took its own hand to the window, the files
// as absolute paths. Each argument after the program's name is a file; an
// empty one, or one whose bytes do not survive the trip through a QString
// unchanged (a name not valid in the file-name encoding would name another
// file), is left out.
form::StartFiles filesNamedAtStart(int argc, const char* const* argv);

}  // namespace rumitaku::qt

/*
 * Builds the icon from seven square PNGs in the Qt resources, 16 to 256 pixels.
 */
#include "window/qt/program_icon.h"

#include <QString>

namespace rumitaku::qt {

QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/rumitaku/rumitaku-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace rumitaku::qt

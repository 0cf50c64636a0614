// The program's icon at every size drawn for it, so that a dock or a high-DPI
// title bar never has to scale a small picture up.
#pragma once

#include <QIcon>

namespace rumitaku::qt {

QIcon programIcon();

}  // namespace rumitaku::qt

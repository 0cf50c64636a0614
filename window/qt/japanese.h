// Makes Qt's own texts (dialog buttons, file-dialog labels) Japanese.
#pragma once

class QCoreApplication;

namespace rumitaku::qt {

// Loads Qt's Japanese translation whatever the system locale and makes Japanese
// the default locale. Returns false when the translation file is not installed.
bool useJapanese(QCoreApplication& app);

}  // namespace rumitaku::qt

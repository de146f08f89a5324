// Qt's own texts (the buttons of message boxes, the file and font dialogs) in Japanese.
#pragma once

class QApplication;

namespace bextu {

// Loads Qt's Japanese translations into the application when they are installed.
void InstallJapaneseTranslations(QApplication& app);

}  // namespace bextu

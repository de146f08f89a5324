/*
 * Loads the catalogue from Qt's own translations folder; a failed load leaves the application's
 * texts as they are.
 */
#include "qt/translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace bextu {

void InstallJapaneseTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    // Otherwise the unused translator would live as long as the application.
    delete translator;
  }
}

}  // namespace bextu

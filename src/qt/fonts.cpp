#include "qt/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include "qt/qt_text.h"

namespace bextu {
namespace {

// The candidates in the order of preference that are installed.
QStringList Installed(const QStringList& candidates) {
  const QStringList families = QFontDatabase::families();
  QStringList found;
  for (const QString& name : candidates) {
    if (families.contains(name, Qt::CaseInsensitive)) found << name;
  }
  return found;
}

}  // namespace

void InstallFonts() {
  const QStringList mono = Installed(
      {"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic", "Noto Sans Mono"});
  const QStringList gothic =
      Installed({"IPAPGothic", "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic", "IPAGothic"});
  if (!mono.isEmpty()) QFont::insertSubstitutions("Terminal", mono);
  if (!gothic.isEmpty()) {
    QFont::insertSubstitutions(QString::fromUtf8("ＭＳ Ｐゴシック"), gothic);
    // The vertical-writing variant, a form font of the dialogs: the same face here.
    QFont::insertSubstitutions(QString::fromUtf8("@ＭＳ Ｐゴシック"), gothic);
    QFont app = QApplication::font();
    app.setFamilies(gothic);
    QApplication::setFont(app);
  }
}

QFont ToQFont(const Font& font) {
  QFont f(ToQString(font.name));
  if (font.size > 0) f.setPointSizeF(font.size);
  return f;
}

Font FromQFont(const QFont& font) {
  return Font{FromQString(font.family()), static_cast<float>(font.pointSizeF())};
}

void RenderFont(QWidget* widget, const Font& font, std::optional<Font>& shown) {
  if (shown && shown->name == font.name && shown->size == font.size) return;
  shown = font;
  widget->setFont(ToQFont(font));
}

}  // namespace bextu

#include "qt/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <memory>

#include "qt/qt_text.h"

namespace bextu {
namespace {

// The candidates in the order of preference that are installed, then `fallback` if not empty.
QStringList Installed(const QStringList& candidates, const QString& fallback) {
  const QStringList families = QFontDatabase::families();
  QStringList found;
  for (const QString& name : candidates) {
    if (families.contains(name, Qt::CaseInsensitive)) found << name;
  }
  if (!fallback.isEmpty() && !found.contains(fallback, Qt::CaseInsensitive)) found << fallback;
  return found;
}

// The first face covering Japanese in fontconfig's order of preference for Japanese text of
// `kind`: the face fontconfig would draw that text with.
QString MatchJapanese(const char* kind) {
  using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
  const Pattern pattern(FcPatternCreate(), FcPatternDestroy);
  if (!pattern) return {};
  const auto* japanese = reinterpret_cast<const FcChar8*>("ja");
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kind));
  FcPatternAddString(pattern.get(), FC_LANG, japanese);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
      FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
  if (!sorted) return {};
  // The best match of the family may be a Latin face; the first that covers Japanese counts.
  for (int i = 0; i < sorted->nfont; ++i) {
    FcLangSet* languages = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetLangSet(sorted->fonts[i], FC_LANG, 0, &languages) == FcResultMatch &&
        FcLangSetHasLang(languages, japanese) == FcLangEqual &&
        FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
      return QString::fromUtf8(reinterpret_cast<const char*>(family));
    }
  }
  return {};
}

// Whether a face of `family` is installed. Asking Qt costs about 0.1 ms and the main window asks
// at every render, so each answer is kept: installed faces do not change while the program runs.
bool IsInstalled(const QString& family) {
  static QHash<QString, bool> known;
  auto found = known.constFind(family);
  if (found == known.cend()) found = known.insert(family, QFontDatabase::hasFamily(family));
  return *found;
}

}  // namespace

QString JapaneseFace(const char* kind) {
  // Installed faces do not change while the program runs: one question per kind.
  static const QString monospace = MatchJapanese("monospace");
  static const QString sans = MatchJapanese("sans-serif");
  return qstrcmp(kind, "monospace") == 0 ? monospace : sans;
}

void InstallFonts() {
  const QStringList mono = Installed(
      {"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic", "Noto Sans Mono"},
      JapaneseFace("monospace"));
  const QStringList gothic =
      Installed({"IPAPGothic", "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic", "IPAGothic"},
                JapaneseFace("sans-serif"));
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
  const QString name = ToQString(font.name);
  QFont f(name);
  // Qt tries a list's families before any family's stand-ins, so the fallback joins only a name
  // that has none.
  const QString fallback = JapaneseFace("sans-serif");
  if (!fallback.isEmpty() && QFont::substitutes(name).isEmpty() && !IsInstalled(name)) {
    f.setFamilies({name, fallback});
  }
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

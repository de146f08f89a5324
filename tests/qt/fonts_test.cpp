#include "qt/fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace bextu {
namespace {

bool WritesJapanese(const QString& family) {
  return QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
}

TEST(Fonts, FontconfigsJapaneseFacesCoverJapanese) {
  for (const char* kind : {"sans-serif", "monospace"}) {
    const QString face = JapaneseFace(kind);
    ASSERT_FALSE(face.isEmpty()) << kind;
    EXPECT_TRUE(WritesJapanese(face)) << kind << " " << face.toStdString();
  }
}

// A family that the settings name but that is not installed is drawn in the Japanese face, not in
// whatever Latin face Qt would fall back on; installed and mapped names are left alone.
TEST(Fonts, AMissingFamilyFallsBackOnTheJapaneseFace) {
  const QFont missing = ToQFont(Font{u"ＭＳ 明朝 (ここにはない)", 12});
  EXPECT_EQ(missing.families(), (QStringList{QString::fromUtf8("ＭＳ 明朝 (ここにはない)"),
                                             JapaneseFace("sans-serif")}));
  EXPECT_TRUE(WritesJapanese(QFontInfo(missing).family()))
      << QFontInfo(missing).family().toStdString();
  EXPECT_EQ(missing.pointSizeF(), 12);

  const QString installed = JapaneseFace("monospace");
  EXPECT_EQ(ToQFont(Font{installed.toStdU16String(), 12}).families(), QStringList{installed});
  EXPECT_EQ(ToQFont(Font{u"Terminal", 12}).families(), QStringList{"Terminal"});
  EXPECT_EQ(FromQFont(missing).name, u"ＭＳ 明朝 (ここにはない)");
}

TEST(Fonts, TheApplicationFontWritesJapanese) {
  EXPECT_TRUE(WritesJapanese(QFontInfo(QApplication::font()).family()));
}

}  // namespace
}  // namespace bextu

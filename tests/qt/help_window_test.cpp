// The help window shows the help folder's pages and pictures, and nothing outside it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include "qt/help_window.h"
#include "qt_test_support.h"

namespace bextu {
namespace {

// Runs a real HelpWindow over a temporary folder that has pages inside `help` and a page beside
// it, then checks what the browser will follow, load, draw and expose to accessibility. Before
// each test the fixture writes the files and opens the contents page, so relative links resolve
// against `help`. Tests drive `page`, the window's own browser, directly and read the outcome from
// its source, text or resources.
class HelpWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("help"));
    test::WriteFile(Help("bexTU.Hlp").toStdString(),
                    "<html><body><h1>Contents</h1><a name=\"keys\">Keys</a></body></html>");
    test::WriteFile(Help("more.html").toStdString(), "<html><body>More</body></html>");
    // This page really exists, so a refused link to it cannot be explained by a missing file.
    test::WriteFile(Outside("secret.html").toStdString(), "<html><body>Secret</body></html>");
    help.showFile(Help("bexTU.Hlp"));
  }

  QString Help(const QString& name) const { return root.path() + "/help/" + name; }
  QString Outside(const QString& name) const { return root.path() + "/" + name; }

  // Declaration order matters: `page` binds to the browser that `help` owns, so `help` must be
  // constructed first, and `root` outlives both because members are destroyed in reverse order.
  QTemporaryDir root;
  HelpWindow help;
  HelpBrowser& page = *help.browser();
};

TEST_F(HelpWindowTest, LinksStayInsideTheHelpFolder) {
  struct Case {
    QUrl link;
    bool followed;
  };
  const Case cases[] = {
      {QUrl("#keys"), true},
      {QUrl("more.html"), true},
      {QUrl("../secret.html"), false},
      {QUrl::fromLocalFile(Outside("secret.html")), false},
      {QUrl("file:///etc/passwd"), false},
      {QUrl("smb://host/share/x.html"), false},
      {QUrl("https://example.org/"), false},
  };
  EXPECT_FALSE(page.openExternalLinks());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.toString().toStdString());
    // Goes back to the contents page, since a followed link in an earlier case changes the base
    // that the next relative link resolves against.
    help.showFile(Help("bexTU.Hlp"));
    const QUrl before = page.source();
    page.setSource(c.link);
    if (c.followed) {
      // Compares sources rather than text, because "#keys" stays on the same page and changes only
      // the URL's fragment.
      EXPECT_NE(page.source(), before);
      EXPECT_FALSE(page.toPlainText().contains("Secret"));
    } else {
      EXPECT_EQ(page.source(), before);
      // An unchanged source alone would not show that the displayed text was left alone too.
      EXPECT_TRUE(page.toPlainText().startsWith("Contents"));
    }
  }
}

// A refused resource is a blank one, not an empty answer: the document would read the file itself
// on an empty answer.
TEST_F(HelpWindowTest, PicturesAndPagesOutsideTheHelpFolderLoadAsBlanks) {
  EXPECT_TRUE(page.loadResource(QTextDocument::HtmlResource, QUrl("more.html")).isValid());
  for (const QUrl& url : {QUrl("../secret.html"), QUrl("file:///etc/passwd"),
                          QUrl::fromLocalFile(Outside("secret.html"))}) {
    SCOPED_TRACE(url.toString().toStdString());
    const QVariant picture = page.loadResource(QTextDocument::ImageResource, url);
    EXPECT_EQ(picture.userType(), QMetaType::QImage);
    EXPECT_EQ(qvariant_cast<QImage>(picture).size(), QSize(1, 1));
    const QVariant text = page.loadResource(QTextDocument::HtmlResource, url);
    EXPECT_FALSE(text.isNull());
    EXPECT_TRUE(text.toByteArray().isEmpty());
  }
}

// A page of the help folder that shows pictures from outside it draws none of them, however the
// picture is named; the folder's own picture draws.
TEST_F(HelpWindowTest, APageDrawsNoPictureFromOutsideTheHelpFolder) {
  // 7 by 5 differs from the 1 by 1 blank, so size alone tells a loaded picture from a refused one.
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(Outside("outside.png")));
  ASSERT_TRUE(picture.save(Help("inside.png")));
  // The same file under three names: a file URL, an absolute path and a path relative to the page.
  const QStringList outside{QUrl::fromLocalFile(Outside("outside.png")).toString(),
                            Outside("outside.png"), "../outside.png"};
  QString html = "<html><body><img src=\"inside.png\">";
  for (const QString& src : outside) html += "<img src=\"" + src + "\">";
  test::WriteFile(Help("pictures.html").toStdString(), (html + "</body></html>").toStdString());
  help.showFile(Help("pictures.html"));
  help.resize(400, 300);
  help.grab();  // lays the page out, which loads its pictures
  auto drawn = [&](const QString& src) {
    const QVariant resource =
        page.document()->resource(QTextDocument::ImageResource, QUrl::fromEncoded(src.toUtf8()));
    QImage image = qvariant_cast<QImage>(resource);
    // The resource may be held as undecoded bytes, which the cast above turns into a null image;
    // decoding them keeps a loaded picture from being missed.
    if (resource.userType() == QMetaType::QByteArray) image.loadFromData(resource.toByteArray());
    return image.size() == picture.size();
  };
  // Shows that the layout did load pictures and that the lookup finds them; without it, the false
  // results below would prove nothing.
  EXPECT_TRUE(drawn("inside.png"));
  for (const QString& src : outside) EXPECT_FALSE(drawn(src)) << src.toStdString();
}

// Screen readers meet the help as a window with its title, and the page inside it.
TEST_F(HelpWindowTest, ScreenReadersMeetAWindowHoldingThePage) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&help);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8("bexTU ヘルプ"));
  QAccessibleInterface* text = QAccessible::queryAccessibleInterface(&page);
  ASSERT_NE(text, nullptr);
  // The page's accessible parent must be the window itself, with no other object between them.
  EXPECT_EQ(text->parent()->object(), &help);
  EXPECT_EQ(text->text(QAccessible::Name), QString::fromUtf8("ヘルプの本文"));
  ASSERT_NE(text->textInterface(), nullptr);
  EXPECT_TRUE(text->textInterface()
                  ->text(0, text->textInterface()->characterCount())
                  .startsWith("Contents"));
}

}  // namespace
}  // namespace bextu

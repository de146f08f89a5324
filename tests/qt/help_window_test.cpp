// The help window shows the help folder's pages and pictures, and nothing outside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include "qt/help_window.h"
#include "qt_test_support.h"

namespace bextu {
namespace {

class HelpWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("help"));
    test::WriteFile(Help("bexTU.Hlp").toStdString(),
                    "<html><body><h1>Contents</h1><a name=\"keys\">Keys</a></body></html>");
    test::WriteFile(Help("more.html").toStdString(), "<html><body>More</body></html>");
    // This page really exists one level above the help folder, so when it does not load, the cause
    // is the refusal and not a missing file.
    test::WriteFile(Outside("secret.html").toStdString(), "<html><body>Secret</body></html>");
    help.showFile(Help("bexTU.Hlp"));
  }

  QString Help(const QString& name) const { return root.path() + "/help/" + name; }
  QString Outside(const QString& name) const { return root.path() + "/" + name; }

  // Declared before `help`, so the window is destroyed before its folder is removed.
  QTemporaryDir root;
  HelpWindow help;
};

TEST_F(HelpWindowTest, LinksStayInsideTheHelpFolder) {
  struct Case {
    QUrl link;
    bool followed;
  };
  // Relative links resolve against the page on show: from help/bexTU.Hlp, "../secret.html" leads
  // to the existing page in the root folder.
  const Case cases[] = {
      {QUrl("#keys"), true},
      {QUrl("more.html"), true},
      {QUrl("../secret.html"), false},
      {QUrl::fromLocalFile(Outside("secret.html")), false},
      {QUrl("file:///etc/passwd"), false},
      {QUrl("smb://host/share/x.html"), false},
      {QUrl("https://example.org/"), false},
  };
  EXPECT_FALSE(help.openExternalLinks());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.toString().toStdString());
    // Goes back to the contents page for each case; after "more.html" was followed, the next link
    // would otherwise start from there.
    help.showFile(Help("bexTU.Hlp"));
    const QUrl before = help.source();
    help.setSource(c.link);
    if (c.followed) {
      // "#keys" stays on the same page, but its fragment alone makes the source differ.
      EXPECT_NE(help.source(), before);
      EXPECT_FALSE(help.toPlainText().contains("Secret"));
    } else {
      EXPECT_EQ(help.source(), before);
      EXPECT_TRUE(help.toPlainText().startsWith("Contents"));
    }
  }
}

TEST_F(HelpWindowTest, PicturesAndPagesOutsideTheHelpFolderLoadAsNothing) {
  // The counterpart to the refusals below: a page inside the folder does load, so an invalid
  // result is not simply the answer to everything.
  EXPECT_TRUE(help.loadResource(QTextDocument::HtmlResource, QUrl("more.html")).isValid());
  for (const QUrl& url : {QUrl("../secret.html"), QUrl("file:///etc/passwd"),
                          QUrl::fromLocalFile(Outside("secret.html"))}) {
    SCOPED_TRACE(url.toString().toStdString());
    // Calls loadResource() directly, the way a document fetches its pictures, so the check does
    // not depend on setSource() having refused the link first.
    EXPECT_FALSE(help.loadResource(QTextDocument::ImageResource, url).isValid());
    EXPECT_FALSE(help.loadResource(QTextDocument::HtmlResource, url).isValid());
  }
}

}  // namespace
}  // namespace bextu

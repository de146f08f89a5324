/*
 * Checks that the main window and the article form stay in step in both directions. The tests
 * either set fields of the form and call render() to see them in the widgets, or act on the
 * widgets and read the form and the application state back. Text positions differ between the two
 * sides, because the model counts a line end as CR LF and the widget counts it as one character.
 * Tests that depend on real window events show the window and wait for it before they go on.
 */
#include "qt/article_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>

#include "app/startup.h"
#include "article_window_fixture.h"
#include "qt/picture_label.h"
#include "qt/qt_text.h"
#include "qt/twips.h"
#include "qt_test_support.h"
#include "state/app_state.h"
#include "state/frm_article.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

class ArticleWindowTest : public ArticleWindowFixture {
 protected:
  QPlainTextEdit* title() { return window.title().widget(); }
};

TEST_F(ArticleWindowTest, MirrorsTextLockedVisibleAndCaptions) {
  m.Caption = u"bexTU:UNIX-MAIL [0601.log]";
  m.Article.SetText(u"From a\r\nSubject: 日本語\r\n\r\nbody\r\n");
  m.Article.Locked = true;
  m.txtTitle.Visible = false;
  m.lblPageInfo.Caption = u"1/12";
  m.imgClip.Visible = false;
  m.ImgCheck.Visible = true;
  window.render();
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("bexTU:UNIX-MAIL [0601.log]"));
  EXPECT_EQ(article()->toPlainText(), QString::fromUtf8("From a\nSubject: 日本語\n\nbody\n"));
  // The four CR LF line ends give five blocks; the last is empty because the text ends with a line
  // end.
  EXPECT_EQ(article()->document()->blockCount(), 5);
  EXPECT_TRUE(article()->isReadOnly());
  // isHidden() tells the widget's own state, whereas isVisible() would also depend on the window
  // being shown.
  EXPECT_TRUE(title()->isHidden());
  EXPECT_TRUE(title()->isReadOnly());
  EXPECT_EQ(window.pageInfo()->text(), "1/12");
  EXPECT_EQ(window.information()->text(), " Page No.");
  EXPECT_TRUE(window.clip()->isHidden());
  EXPECT_FALSE(window.check()->isHidden());

  // The flags are now turned the other way, so a view that can lock or hide but not undo it fails
  // here.
  m.Article.Locked = false;
  m.Article.Enabled = false;
  m.txtTitle.Visible = true;
  m.Article.Visible = false;
  window.render();
  EXPECT_FALSE(article()->isReadOnly());
  EXPECT_FALSE(article()->isEnabled());
  EXPECT_TRUE(article()->isHidden());
  EXPECT_FALSE(title()->isHidden());
}

TEST_F(ArticleWindowTest, ControlsSitAtTheModelsGeometry) {
  window.render();
  EXPECT_EQ(article()->geometry(), PixelRect(m.Article));
  EXPECT_EQ(window.arrow(3)->geometry(), QRect(ToPixels(1440), ToPixels(5880), 32, 32));
  EXPECT_EQ(window.backArrow()->geometry(), PixelRect(m.imgBackArrow));
  // The picture is measured as well, since a label can have the right rectangle around a picture
  // of another size.
  EXPECT_EQ(window.backArrow()->picture().size(), QSize(ToPixels(3840), ToPixels(480)));
  m.Arrow[2].Visible = false;
  window.render();
  EXPECT_TRUE(window.arrow(2)->isHidden());
}

TEST_F(ArticleWindowTest, ProgramTextIsNoEditButTheUsersTypingIs) {
  s.editEnabled = -1;
  m.Article.Locked = false;
  m.Article.SetText(u"ab\r\ncd\r\n");
  s.docState = DocState::Loaded;
  s.pageEdited = PendingChange::None;
  // render() puts the text into the widget, and that change must not be taken for the user's:
  // state and pending change stay as set above.
  window.render();
  EXPECT_EQ(s.docState, DocState::Loaded);

  QTextCursor cursor = article()->textCursor();
  cursor.setPosition(4);  // "ab\nc|d"
  article()->setTextCursor(cursor);
  // Inserting into the widget goes past the model, as typing does, so the model can only learn of
  // it from the widget's change.
  article()->insertPlainText("X\nY");
  EXPECT_EQ(m.Article.Text(), u"ab\r\ncX\r\nYd\r\n");
  EXPECT_EQ(m.Article.SelStart, 9);  // after "Y", counted with CR LF line ends
  EXPECT_EQ(m.Article.SelLength, 0);
  EXPECT_EQ(s.docState, DocState::Changed);
  EXPECT_EQ(s.pageEdited, PendingChange::Unwritten);
  // The widget keeps the user's text; a render does not replace it.
  window.render();
  // The widget counts a, b, line end, c, X, line end, Y, which is 7; the model's 9 has one more
  // for each of the two line ends. A render that set the text again would lose this caret.
  EXPECT_EQ(article()->textCursor().position(), 7);
}

TEST_F(ArticleWindowTest, SelectionsMapBetweenModelAndWidget) {
  m.txtTitle.SetText(u"first\r\nsecond\r\nthird\r\n");
  m.txtTitle.Visible = true;
  // "second" starts at 7 in the model, five letters and CR LF, but at 6 in the widget.
  m.txtTitle.SelStart = 7;
  m.txtTitle.SelLength = 6;
  window.render();
  EXPECT_EQ(title()->textCursor().selectedText(), "second");

  QTextCursor cursor = title()->textCursor();
  // In the widget 12 is the end of "second" and 18 the end of "third". In the model the selection
  // starts at 7 + 6 = 13 and is 2 + 5 = 7 long.
  cursor.setPosition(12);
  cursor.setPosition(18, QTextCursor::KeepAnchor);  // "\nthird"
  title()->setTextCursor(cursor);
  EXPECT_EQ(m.txtTitle.SelStart, 13);
  EXPECT_EQ(m.txtTitle.SelLength, 7);
  EXPECT_EQ(m.txtTitle.SelText(), u"\r\nthird");
}

TEST_F(ArticleWindowTest, ANewTextShowsItsLeftEdgeUnlessTheSelectionLiesFurther) {
  m.Visible = true;
  window.render();
  ASSERT_TRUE(test::WaitFor([&] { return window.isVisible(); }));
  QScrollBar* sideways = article()->horizontalScrollBar();
  const std::u16string wide = u"start" + std::u16string(400, u'x') + u"hit\r\n";
  m.Article.SetText(wide);
  window.render();
  // Without a range to scroll over, the value 0 expected below would prove nothing.
  ASSERT_GT(sideways->maximum(), 0);
  sideways->setValue(sideways->maximum());
  // A new page with the caret at its start shows the line starts.
  m.Article.SetText(u"next" + wide);
  m.Article.SelStart = 0;
  m.Article.SelLength = 0;
  window.render();
  EXPECT_EQ(sideways->value(), 0);
  // A selection far along its line, as a search hit is, is scrolled into view.
  m.Article.SetText(u"third" + wide);
  // "third" and "start" take ten characters and the x's 400, so "hit" starts at 410.
  m.Article.SelStart = 410;
  m.Article.SelLength = 3;
  window.render();
  EXPECT_EQ(article()->textCursor().selectedText(), "hit");
  EXPECT_GT(sideways->value(), 0);
  EXPECT_TRUE(article()->viewport()->rect().contains(article()->cursorRect()));
  window.hide();
}

TEST_F(ArticleWindowTest, ResizeCopiesTheInnerSizeAndLaysOut) {
  m.Visible = true;
  m.Width = 9000;
  m.Height = 7500;
  window.render();
  ASSERT_TRUE(test::WaitFor([&] { return window.isVisible(); }));
  // Width and Height take in the window's frame, while ScaleWidth is the width of the inner area
  // alone.
  EXPECT_EQ(window.frameGeometry().size(), QSize(ToPixels(9000), ToPixels(7500)));
  EXPECT_EQ(m.ScaleWidth, ToTwips(window.centralWidget()->width()));
  window.resize(600, 400);
  ASSERT_TRUE(test::WaitFor([&] { return m.ScaleWidth == ToTwips(600); }));
  // The inner area is what the menu bar leaves of the window.
  const int32_t inner = ToTwips(window.centralWidget()->height());
  EXPECT_LT(inner, ToTwips(400));
  EXPECT_EQ(m.ScaleHeight, inner);
  EXPECT_EQ(m.Article.Width, ToTwips(600));
  // The lowest 480 twips are kept for the arrows: the article ends where their row begins.
  EXPECT_EQ(m.Article.Height, inner - 480);
  EXPECT_EQ(m.Arrow[5].Top, inner - 480);
  EXPECT_EQ(article()->geometry(), PixelRect(m.Article));
  EXPECT_EQ(window.arrow(5)->geometry(), PixelRect(m.Arrow[5]));
  window.hide();
}

TEST_F(ArticleWindowTest, ActivationAppliesTheLogFontAndPagesAPendingLog) {
  const std::string log = (dir.path() + "/0601.log").toStdString();
  test::WriteFile(log, "From a\r\nbody\r\nFrom b\r\nmore\r\n");
  SetDefaultSettings(s);
  s.settings.logFontName = u"Terminal";
  s.settings.logFontSize = 10.5f;
  s.pendingDir = FromQString(dir.path() + "/");
  s.pendingName = u"0601.log";
  // With the article disabled and the title hidden, no text box can take the focus, and activation
  // goes on to page the pending log.
  m.Article.Enabled = false;
  m.txtTitle.Visible = false;
  window.render();
  // The event is sent directly, so the test needs no window manager to activate the window.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&window, &activate);
  EXPECT_EQ(m.Article.font.size, 10.5f);
  // The recorded modal form is the sign that paging has run; the page count is read only after it.
  ASSERT_TRUE(test::WaitFor([&] { return !platform.modalForms.empty(); }));
  EXPECT_EQ(s.pageCount, 2);
  EXPECT_EQ(window.pageInfo()->text(), "1/2");
  EXPECT_EQ(article()->toPlainText(), "From a\nbody\n");
  EXPECT_EQ(article()->font().pointSizeF(), 10.5);
}

TEST_F(ArticleWindowTest, AnEnabledTextBoxTakesTheFocusSoNoPagingStarts) {
  s.pendingDir = u"/nowhere/";
  s.pendingName = u"x.log";
  m.Article.Enabled = true;
  window.render();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&window, &activate);
  // Handles events still queued, so that paging put off until later would show up in the check
  // below.
  QCoreApplication::processEvents();
  EXPECT_TRUE(platform.modalForms.empty());
}

TEST_F(ArticleWindowTest, TheCloseBoxEndsTheProgramThroughTheModel) {
  s.iniPath = FromQString(dir.path() + "/bexTU.ini");
  m.Visible = true;
  window.render();
  // close() sends the close event that the close box sends; the fake platform counts the end of
  // the program, so the test can go on.
  window.close();
  EXPECT_EQ(platform.endCount, 1);
  EXPECT_TRUE(skin.ending());
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace bextu

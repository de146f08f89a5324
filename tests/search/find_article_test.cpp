/*
 * Checks the plain text search over the pages of a loaded log: which page it lands on, what it
 * selects, which pages it clips and which message it gives. A test loads pages, shows the one to
 * start from, sets the search text and scope in the application state and calls FindArticle, or
 * goes through the find menu. Results are read from that state, from the article view and from the
 * messages caught by the fake platform. Page positions count from 0, and a selection counts UTF-16
 * units from the start of the page, header and line ends included.
 */
#include "search/find_article.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/menu_entries.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

constexpr std::u16string_view kNoHit = u"検索文字列を含んだｱｰﾃｨｸﾙは見つかりません。";

class FindArticleTest : public DocumentTest {
 protected:
  // Searches for `text` in `scope` with `mode` from the page at `from`.
  void Find(std::u16string text, FindMode scope, int16_t mode, int from) {
    // The starting page is shown first because a stepwise search goes on from the current page.
    // findClip is left alone, so a test that depends on it sets it before calling.
    Show(from);
    s.findText = std::move(text);
    s.findMode = scope;
    FindArticle(s, mode);
  }

  // Binding to s here is sound because s belongs to the base class, which is constructed before
  // this member.
  FrmArticle& w = s.frmArticle;
};

// One search and its outcome. The selection's length is not listed, as it equals the length of
// text; selStart is not looked at when hit is -1.
struct FindCase {
  const char* name;
  std::u16string text;
  FindMode scope;
  int16_t mode;
  int from;
  int hit;  // position, -1 for none
  int selStart;
};

// Position 0 is a page without a header, "intro"; position k is "From k" (the header), "body k".
TEST_F(FindArticleTest, FindsTheFirstHitInScanOrderAndScope) {
  const FindMode whole = FindMode::Whole, header = FindMode::Header, body = FindMode::Body;
  // The selection starts follow from the page text: "From 3" and its CR LF take 8 units, so "body
  // 3" starts at 8, and "dy 4" two units later at 10. Forward and backward leave out the page they
  // start from, while a scan of all pages begins at the first page wherever the view stands.
  // Header and body are searched apart, so "4\r\nbody" is not found although the page's text
  // contains it.
  const FindCase cases[] = {
      {"forward", u"body 3", whole, FindScan::Forward, 0, 3, 8},
      {"forward skips the shown page", u"body 2", whole, FindScan::Forward, 2, -1, 0},
      {"forward from the last page", u"body", whole, FindScan::Forward, 5, -1, 0},
      {"forward: the nearest page", u"body", whole, FindScan::Forward, 1, 2, 8},
      {"backward: the nearest page", u"body", whole, FindScan::Backward, 3, 2, 8},
      {"backward from the first page", u"body", whole, FindScan::Backward, 0, -1, 0},
      {"header only", u"From 4", header, FindScan::Forward, 0, 4, 0},
      {"header only misses the body", u"body 4", header, FindScan::Forward, 0, -1, 0},
      {"body only misses the header", u"From 4", body, FindScan::Forward, 0, -1, 0},
      {"body only", u"dy 4", body, FindScan::Forward, 0, 4, 10},
      {"no hit across header and body", u"4\r\nbody", whole, FindScan::All, 0, -1, 0},
      {"case is distinct", u"BODY", whole, FindScan::All, 0, -1, 0},
      {"full-width is distinct", u"ｂｏｄｙ", whole, FindScan::All, 0, -1, 0},
      {"longer than any page", std::u16string(9000, u'b'), whole, FindScan::All, 0, -1, 0},
      {"all pages: the first hit is shown", u"body", whole, FindScan::All, 4, 1, 8},
      {"header-less page: body only", u"intro", body, FindScan::Backward, 1, 0, 0},
      {"header-less page: header only", u"intro", header, FindScan::All, 1, -1, 0},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a freshly loaded log, so no clip or page carries over. The messages are
    // cleared after loading, so that the count below covers this search alone.
    CloseDocument(s);
    LoadIntroAndArticles(5);
    platform.messages.clear();
    Find(c.text, c.scope, c.mode, c.from);
    if (c.hit < 0) {
      EXPECT_EQ(platform.LastMessage(), kNoHit);
      EXPECT_EQ(platform.messages.size(), 1u);
      // A search without a hit must leave the view on the page where it started, with no clip set.
      EXPECT_EQ(s.currentPage, c.from);
      EXPECT_EQ(w.Article.Text(), TextAt(c.from));
      EXPECT_EQ(s.clipCount, 0);
    } else {
      EXPECT_EQ(s.currentPage, c.hit);
      EXPECT_EQ(w.Article.Text(), TextAt(c.hit));
      EXPECT_EQ(w.Article.SelStart, c.selStart);
      EXPECT_EQ(w.Article.SelLength, static_cast<int32_t>(c.text.size()));
    }
    EXPECT_EQ(w.Pointer, MousePointer::Default);
  }
}

TEST_F(FindArticleTest, NoHitMessageIsAnInformationBox) {
  LoadArticles(2);
  Find(u"nothing", FindMode::Whole, FindScan::All, 0);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].icon, Icon::Information);
  EXPECT_EQ(platform.messages[0].buttons, Buttons::Ok);
  EXPECT_EQ(platform.messages[0].title, u"bexTU");
}

TEST_F(FindArticleTest, AllPagesCountsAndClipsEveryHitPageOnce) {
  // Three pages, each a From line and a body line. The first has x in both header and body and the
  // third has it twice in the body, yet each counts as one hit.
  Load({u"From 1 x", u"x", u"From 2", u"y", u"From 3", u"x x"});
  // The third page is clipped beforehand: the search turns its mark into Found but must not count
  // it again, so clipCount ends at 2 and not 3.
  SetMark(2, ClipMark::Clipped);
  Find(u"x", FindMode::Whole, FindScan::All, 1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            u"2件のｱｰﾃｨｸﾙがﾋｯﾄしました。\nﾋｯﾄしたﾍﾟｰｼﾞにはｸﾘｯﾌﾟをつけました。");
  EXPECT_EQ(platform.messages[0].icon, Icon::Information);
  EXPECT_EQ(s.clipCount, 2);
  EXPECT_EQ(MarkAt(1), ClipMark::None);
  EXPECT_EQ(MarkAt(2), ClipMark::Found);
  // The first hit page is shown with both indicators, and its mark turns into 1 when left.
  EXPECT_EQ(s.currentPage, 0);
  // The hit in the header wins over the one in the body: in "From 1 x" the x stands at 7.
  EXPECT_EQ(w.Article.SelStart, 7);
  EXPECT_TRUE(w.ImgCheck.Visible);
  EXPECT_TRUE(w.imgClip.Visible);
  Show(1);
  EXPECT_EQ(MarkAt(0), ClipMark::Clipped);
  // The counter must agree with the marks really set on the pages, also after a mark has changed
  // its kind.
  EXPECT_EQ(s.clipCount, MarkedPages());
}

TEST_F(FindArticleTest, StepwiseSearchClipsOnlyWhenAsked) {
  LoadArticles(4);
  s.findClip = 0;
  Find(u"body 2", FindMode::Whole, FindScan::Forward, 0);
  EXPECT_EQ(s.clipCount, 0);
  // The flag is -1 for on and 0 for off. Find goes back to the first page, so the second search
  // passes "body 2" again without marking it.
  s.findClip = -1;
  Find(u"body 4", FindMode::Whole, FindScan::Forward, 0);
  EXPECT_EQ(s.currentPage, 3);
  EXPECT_EQ(s.clipCount, 1);
  EXPECT_EQ(MarkAt(3), ClipMark::Found);
  EXPECT_EQ(MarkedPages(), 1);
}

TEST_F(FindArticleTest, AHitInTheHeaderListShowsTheArticleView) {
  LoadArticles(3);
  w.mnuDispArray_Click(DispEntry::HeaderList);
  ASSERT_EQ(s.displayMode, DisplayMode::HeaderList);
  Find(u"From 3", FindMode::Header, FindScan::Forward, 0);
  EXPECT_EQ(s.displayMode, DisplayMode::Article);
  EXPECT_TRUE(w.Article.Visible);
  EXPECT_FALSE(w.txtTitle.Visible);
  // The caption counts pages from 1, so position 2 reads 3/3.
  EXPECT_EQ(w.lblPageInfo.Caption, u"3/3");
  EXPECT_EQ(w.Article.SelStart, 0);
}

TEST_F(FindArticleTest, ASearchKeepsDocStateAndWritesBackAPendingEdit) {
  LoadArticles(3);
  w.mnuOptChgMode_Click(0);
  Show(0);
  // Set by hand after the steps above, so that a change of state seen later can only come from the
  // search.
  s.docState = DocState::Loaded;
  s.findText = u"body 3";
  s.findMode = FindMode::Whole;
  FindArticle(s, FindScan::Forward);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(s.docState, DocState::Loaded);
  // Putting the hit page into the article view must not pass for an edit by the user.
  EXPECT_EQ(s.pageEdited, PendingChange::None);

  // So far "needle" exists only in the view. The search can find it only if it writes the pending
  // edit back to the page first, and that makes the document Changed.
  w.Article.UserEdit(u"From 3\r\nneedle\r\n", 0, 0);
  s.findText = u"needle";
  FindArticle(s, FindScan::All);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(TextAt(2), u"From 3\r\nneedle\r\n");
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(FindArticleTest, FindNextGoesOnAfterTheHitPage) {
  // The first page holds x twice, but a step goes from page to page: the first FindNext lands on
  // position 1 and not on the second x of the same page.
  Load({u"From 1", u"x x", u"From 2", u"x", u"From 3", u"x"});
  s.findText = u"x";
  s.findMode = FindMode::Whole;
  s.docState = DocState::Loaded;
  w.mnuFindArray_Click(FindEntry::FindNext);
  EXPECT_EQ(s.currentPage, 1);
  w.mnuFindArray_Click(FindEntry::FindNext);
  EXPECT_EQ(s.currentPage, 2);
  w.mnuFindArray_Click(FindEntry::FindPrevious);
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_EQ(s.docState, DocState::Loaded);
  // A step that finds something shows its page without a message box.
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(FindArticleTest, SurrogatePairsAndBytesThatAreNotCp932AreFound) {
  // A byte that is not CP932 comes back as an escape; the text around it is still searched.
  Load({u"From 1", u"a\xDCFF\xDCFE b", u"From 2", u"c \U0001F600 d"});
  Find(u"b", FindMode::Body, FindScan::All, 0);
  EXPECT_EQ(s.currentPage, 0);
  // Each escaped byte takes one unit: 8 for "From 1" and CR LF, then a, two escapes and a blank
  // put b at 12.
  EXPECT_EQ(w.Article.SelStart, 12);
  Find(u"d", FindMode::Body, FindScan::Forward, 0);
  EXPECT_EQ(s.currentPage, 1);
}

}  // namespace
}  // namespace bextu

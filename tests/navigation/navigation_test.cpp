/*
 * Checks where page moves land, what the box, label, images and header list then show, and when
 * clip marks and edits reach the page store. The tests load a log, place marks in the store, show
 * a starting page and call MovePage. Leaving a page first writes its pending clip or edit back,
 * and an edit can change the number of pages before the target is chosen. Positions count from 0,
 * while labels and article numbers count from 1.
 */
#include "navigation/navigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "navigation/display_switch.h"
#include "navigation/find_moves.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"
#include "support/page_bytes.h"
#include "view/header_view.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

class NavigationTest : public DocumentTest {};

// Both from and to are positions, so a case ending at 7 expects the label "8/20".
struct MoveCase {
  const char* name;
  int pages;
  std::vector<int> clipped;  // positions
  int from;
  int16_t move;
  int to;
};

TEST_F(NavigationTest, MovesAndTheirLimits) {
  // Moves by a fixed step stop at the ends: five forward from 17 gives 19, not 22. A clip move
  // takes the nearest marked page beyond the current one, so with marks at 3, 8 and 15 going back
  // from 12 gives 8. Where no mark lies that way, it runs to the first or last page.
  const MoveCase cases[] = {
      {"back five", 20, {}, 12, Move::BackFive, 7},
      {"back five from 3", 20, {}, 3, Move::BackFive, 0},
      {"previous", 20, {}, 12, Move::Previous, 11},
      {"previous on the first page", 20, {}, 0, Move::Previous, 0},
      {"next", 20, {}, 12, Move::Next, 13},
      {"next on the last page", 20, {}, 19, Move::Next, 19},
      {"forward five", 20, {}, 12, Move::ForwardFive, 17},
      {"forward five from lastPage - 2", 20, {}, 17, Move::ForwardFive, 19},
      {"previous clip without clips", 20, {}, 12, Move::PreviousClip, 0},
      {"previous clip", 20, {3, 8, 15}, 12, Move::PreviousClip, 8},
      {"previous clip, none before", 20, {15}, 12, Move::PreviousClip, 0},
      {"previous clip on the first page", 20, {3}, 0, Move::PreviousClip, 0},
      {"next clip without clips", 20, {}, 12, Move::NextClip, 19},
      {"next clip", 20, {3, 15, 17}, 12, Move::NextClip, 15},
      {"next clip, none after", 20, {3}, 12, Move::NextClip, 19},
      {"next clip on the last page", 20, {3}, 19, Move::NextClip, 19},
      {"single page: previous", 1, {}, 0, Move::Previous, 0},
      {"single page: next", 1, {}, 0, Move::Next, 0},
      {"single page: back five", 1, {}, 0, Move::BackFive, 0},
      {"single page: forward five", 1, {}, 0, Move::ForwardFive, 0},
      {"single page: next clip", 1, {0}, 0, Move::NextClip, 0},
      {"stop keeps the page", 20, {}, 12, Move::Stop, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one state, so marks and pages of the previous case must be gone before the
    // next log is loaded.
    CloseDocument(s);
    LoadArticles(c.pages);
    for (int p : c.clipped) SetMark(p, ClipMark::Clipped);
    Show(c.from);
    MovePage(s, c.move);
    EXPECT_EQ(s.currentPage, c.to);
    // The box is compared as well as the position, since a move that changed only currentPage
    // would leave the old article on show.
    EXPECT_EQ(s.frmArticle.Article.Text(), ArticleText(c.to + 1));
    EXPECT_EQ(s.frmArticle.lblPageInfo.Caption,
              DecimalText(c.to + 1) + u"/" + DecimalText(c.pages));
    EXPECT_EQ(s.docState, DocState::Loaded);
  }
}

TEST_F(NavigationTest, AMoveShowsThePageWithItsClipAndGroup) {
  LoadArticles(40);
  SetMark(17, ClipMark::Clipped);
  Show(12);
  MovePage(s, Move::ForwardFive);
  EXPECT_EQ(s.shownClip, ClipMark::Clipped);
  EXPECT_TRUE(s.frmArticle.imgClip.Visible);
  // The header list covers groups of ten pages: position 17 belongs to the group starting at 10,
  // and 22 to the one starting at 20.
  EXPECT_EQ(s.headerViewTop, 10);
  MovePage(s, Move::ForwardFive);
  EXPECT_EQ(s.headerViewTop, 20);
  EXPECT_FALSE(s.frmArticle.imgClip.Visible);
}

TEST_F(NavigationTest, NoPagesNoMove) {
  MovePage(s, Move::Next);
  // With no page to mark, the toggle must neither count a clip nor leave a pending one for a later
  // move to write.
  MovePage(s, Move::ToggleClip);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.clipCount, 0);
  EXPECT_EQ(s.clipChanged, PendingChange::None);
}

TEST_F(NavigationTest, TheClipToggleReachesTheStoreAtTheNextMove) {
  LoadArticles(3);
  Show(1);
  MovePage(s, Move::ToggleClip);
  EXPECT_TRUE(s.frmArticle.imgClip.Visible);
  EXPECT_EQ(s.shownClip, ClipMark::Clipped);
  EXPECT_EQ(s.clipCount, 1);
  // The toggle changes the image and the count at once, but the mark waits in the state; the store
  // still says None until the page is left.
  EXPECT_EQ(s.clipChanged, PendingChange::Unwritten);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(MarkAt(1), ClipMark::None);
  MovePage(s, Move::Next);
  EXPECT_EQ(MarkAt(1), ClipMark::Clipped);
  MovePage(s, Move::Previous);
  MovePage(s, Move::ToggleClip);
  EXPECT_FALSE(s.frmArticle.imgClip.Visible);
  EXPECT_EQ(s.clipCount, 0);
  MovePage(s, Move::Next);
  // Clearing a clip takes the same way as setting one, and neither makes the document count as
  // changed.
  EXPECT_EQ(MarkAt(1), ClipMark::None);
  EXPECT_EQ(s.docState, DocState::Loaded);
}

TEST_F(NavigationTest, APageShownByEveryMoveIsStoredWholeWithItsClip) {
  // A short page with characters of two CP932 codes and bytes that are no character, and a page
  // too long for the cache, whose text the article box takes over from the page buffer.
  const std::string odd = "\x87\x90 \xed\x40 \x81\xee\xe1\x80\r\n";
  // The odd bytes stand on pages 2 and 4 so that the different moves, landing at different
  // positions, meet both the short pages and the long one.
  const std::vector<std::string> pages = {"From 1\r\nbody\r\n", "From 2\r\n" + odd,
                                          std::string(9000, 'x') + "\r\n", "From 4\r\n" + odd};
  std::string log;
  for (const std::string& page : pages) log += page;
  temp.Write("odd.log", log);
  struct Case {
    const char* name;
    int shown;
    // Each function has to end on the page given in shown, which is asserted before anything else
    // is checked.
    std::function<void()> show;  // from the first page
  };
  const Case cases[] = {
      {"next", 1, [&] { MovePage(s, Move::Next); }},
      {"forward five", 3, [&] { MovePage(s, Move::ForwardFive); }},
      {"next clip", 2,
       [&] {
         // The mark is set here and not before the loop, because each case reads the log afresh.
         SetMark(2, ClipMark::Clipped);
         MovePage(s, Move::NextClip);
       }},
      {"last page", 3, [&] { RunFindMove(s, FindEntry::LastPage); }},
      {"picked in the header list", 2,
       [&] {
         SwitchToHeaderView(s);
         // The caret is placed at the start of the third entry, whose offset is looked up only
         // after the header view has been switched to. Picking then takes the page from the caret.
         s.frmArticle.txtTitle.SelStart = s.headerEntryStart[2];
         PickPageAtCaret(s);
         SwitchToArticleView(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    int16_t q = 0;
    ASSERT_EQ(ReadLogFile(s, temp.folder() + u"odd.log", q), 0);
    ASSERT_EQ(s.pageCount, 4);
    Show(0);
    c.show();
    ASSERT_EQ(s.currentPage, c.shown);
    // This leaves a pending clip on the page, so the next move has something to store. In the
    // "next clip" case the page is already marked and the toggle clears it, which is why the
    // expected mark is read from the state.
    MovePage(s, Move::ToggleClip);
    const bool clipped = s.shownClip != ClipMark::None;
    const std::u16string shown = s.frmArticle.Article.Text();
    // Leaving the page is what stores it, so the text is taken from the box before this move.
    MovePage(s, Move::Previous);
    EXPECT_EQ(shown, TextAt(c.shown));
    EXPECT_EQ(MarkAt(c.shown), clipped ? ClipMark::Clipped : ClipMark::None);
    // All four pages are compared by their bytes, not their text: decoding and encoding again
    // could change bytes while the text still looked the same.
    for (int16_t p = 0; p < 4; ++p) {
      std::string bytes;
      ASSERT_EQ(PageBytes(s, p, bytes), 0);
      EXPECT_EQ(bytes, pages[p]) << p;
    }
    // The running count must agree with the marks actually in the store.
    EXPECT_EQ(s.clipCount, MarkedPages());
  }
}

TEST_F(NavigationTest, ASearchHitShowsBothImagesOnceAndIsThenStoredAsClipped) {
  LoadArticles(3);
  SetMark(1, ClipMark::Found);
  MovePage(s, Move::Next);
  EXPECT_TRUE(s.frmArticle.imgClip.Visible);
  EXPECT_TRUE(s.frmArticle.ImgCheck.Visible);
  // Showing the page turns the hit into an ordinary clip, pending until the page is left. On the
  // way back the store says Clipped, so the check image no longer appears.
  EXPECT_EQ(s.shownClip, ClipMark::Clipped);
  EXPECT_EQ(s.clipChanged, PendingChange::Unwritten);
  MovePage(s, Move::Next);
  EXPECT_EQ(MarkAt(1), ClipMark::Clipped);
  EXPECT_EQ(s.clipCount, 1);
  MovePage(s, Move::Previous);
  EXPECT_TRUE(s.frmArticle.imgClip.Visible);
  EXPECT_FALSE(s.frmArticle.ImgCheck.Visible);
}

TEST_F(NavigationTest, UnclippingAFreshSearchHitKeepsTheCheckImage) {
  LoadArticles(3);
  SetMark(1, ClipMark::Found);
  MovePage(s, Move::Next);
  MovePage(s, Move::ToggleClip);
  EXPECT_FALSE(s.frmArticle.imgClip.Visible);
  // The check image tells that the page was a hit and is independent of the clip, so the toggle
  // removes the clip image alone.
  EXPECT_TRUE(s.frmArticle.ImgCheck.Visible);
  EXPECT_EQ(s.clipCount, 0);
  MovePage(s, Move::Next);
  // Neither the hit nor the clip survives in the store once the page is left.
  EXPECT_EQ(MarkAt(1), ClipMark::None);
  EXPECT_EQ(s.clipCount, MarkedPages());
}

TEST_F(NavigationTest, UpOnTheFirstPageOfAGroupRebuildsTheListForTheGroupBefore) {
  LoadArticles(40);
  Show(30);
  SwitchToHeaderView(s);
  ASSERT_EQ(s.headerViewTop, 30);
  // Position 30 opens its group, so position 29 falls in the group from 20 to 29. The list must be
  // rebuilt to begin with "Page No. 21" and select "Page No. 30", the entry for position 29.
  MovePage(s, Move::Previous);
  EXPECT_EQ(s.currentPage, 29);
  EXPECT_EQ(s.headerViewTop, 20);
  EXPECT_EQ(s.frmArticle.txtTitle.Text().substr(0, 13), u"●Page No. 21\r");
  EXPECT_EQ(s.frmArticle.txtTitle.SelText(), u"●Page No. 30");
}

TEST_F(NavigationTest, AMoveAfterASplitStartsFromThePageTheSplitShows) {
  LoadArticles(5);
  s.frmArticle.mnuOptChgMode_Click(0);
  Show(2);
  // The text holds two "From " lines, so writing it back splits position 2 into positions 2 and 3
  // and raises the count from 5 to 6.
  s.frmArticle.Article.UserEdit(u"From a\r\nx\r\nFrom b\r\ny\r\n", 0, 0);
  MovePage(s, Move::Previous);
  // The split leaves the second new page (position 3) current; previous shows the first one.
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(s.frmArticle.Article.Text(), u"From a\r\nx\r\n");
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"3/6");
  EXPECT_EQ(s.docState, DocState::Changed);
}

TEST_F(NavigationTest, AMoveAfterDeletingTheOnlyPageDoesNothingMore) {
  LoadArticles(1);
  s.frmArticle.mnuOptChgMode_Click(0);
  s.frmArticle.Article.UserEdit(u"", 0, 0);
  // Writing back the emptied text removes the only page before the target is worked out. The move
  // then has nowhere to go, and the position must stay 0 and not become negative or run past the
  // end.
  MovePage(s, Move::ForwardFive);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.frmArticle.lblPageInfo.Caption, u"0/0");
}

}  // namespace
}  // namespace bextu

#include "edit/commit_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/navigation.h"
#include "support/document_fixture.h"
#include "support/page_records.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

// Adds the steps that lead to a pending edit. `StartEditing` has to come before `Type`, since a
// change of the text box counts as an edit only while editing is on.
class CommitEditTest : public DocumentTest {
 protected:
  // Switches editing on and shows the page at `position` as a move would.
  void StartEditing(int position) {
    s.frmArticle.mnuOptChgMode_Click(0);
    Show(position);
    // Resets the state so that a later `Changed` can only come from the edit itself.
    s.docState = DocState::Loaded;
  }

  // The user replaces the whole text of the shown article.
  void Type(std::u16string text) { s.frmArticle.Article.UserEdit(std::move(text), 0, 0); }

  // What every edit leaves: settled as after any edit command, the clip change written back.
  void ExpectSettled() {
    // The name hides the base version, so it is called explicitly; tests of this class then run
    // both checks with one call.
    DocumentTest::ExpectSettled();
    EXPECT_EQ(s.clipChanged, PendingChange::None);
  }
};

struct EditCase {
  const char* name;
  int pages;
  int edited;             // position
  std::u16string text;    // the new text of the article
  std::vector<int> kept;  // articles (1-based) expected around the new pages, 0 for a new page
  std::vector<std::u16string> made;  // texts of the new pages in order
  // After a split this is normally the last new page: two pages made at 2 give 3. The table also
  // holds the exceptions, such as a split only page, which stays at 0.
  int current;                       // position shown afterwards
};

TEST_F(CommitEditTest, RepagesTheEditedArticleInPlace) {
  const std::u16string one = u"From 3\r\nchanged\r\n";
  const std::u16string a = u"From a\r\nx\r\n";
  const std::u16string b = u"From b\r\ny\r\n";
  const EditCase cases[] = {
      {"middle edit without separator", 5, 2, one, {1, 2, 0, 4, 5}, {one}, 2},
      {"split in the middle", 5, 2, a + b, {1, 2, 0, 0, 4, 5}, {a, b}, 3},
      {"separator line removed", 5, 2, u"x\r\ny", {1, 2, 0, 4, 5}, {u"x\r\ny\r\n"}, 2},
      {"middle article deleted", 5, 2, u"", {1, 2, 4, 5}, {}, 2},
      {"last article deleted", 5, 4, u"", {1, 2, 3, 4}, {}, 3},
      {"only page edited", 1, 0, one, {0}, {one}, 0},
      {"only page split", 1, 0, a + b, {0, 0}, {a, b}, 0},
      {"last page of three", 3, 2, one, {1, 2, 0}, {one}, 2},
      {"last page of two", 2, 1, one, {1, 0}, {one}, 0},
      {"second to last page", 5, 3, one, {1, 2, 3, 0, 5}, {one}, 3},
      {"first page edited", 5, 0, one, {0, 2, 3, 4, 5}, {one}, 0},
      {"first page split", 3, 0, a + b, {0, 0, 2, 3}, {a, b}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    LoadArticles(c.pages);
    StartEditing(c.edited);
    Type(c.text);
    // Guards the case: without a pending edit `CommitEdit` would leave the pages alone and the
    // comparison would say nothing about repaging.
    ASSERT_EQ(s.pageEdited, PendingChange::Unwritten);
    CommitEdit(s);

    std::vector<std::u16string> expected;
    size_t made = 0;
    // Each 0 takes the next text of `made`. For `{1, 2, 0, 0, 4, 5}` with `{a, b}` the result is
    // articles 1 and 2, `a`, `b`, then articles 4 and 5.
    for (int k : c.kept) expected.push_back(k == 0 ? c.made[made++] : ArticleText(k));
    EXPECT_EQ(AllTexts(), expected);
    EXPECT_EQ(s.currentPage, c.current);
    EXPECT_EQ(s.docState, DocState::Changed);
    EXPECT_TRUE(platform.messages.empty());
    ExpectSettled();
  }
}

TEST_F(CommitEditTest, DeletingTheOnlyPageLeavesAnEmptyDocument) {
  LoadArticles(1);
  StartEditing(0);
  Type(u"");
  CommitEdit(s);
  EXPECT_EQ(s.pageCount, 0);
  // With no pages `lastPage` is -1 while `currentPage` stays 0, so `currentPage` is a valid
  // position only when `pageCount` is above zero.
  EXPECT_EQ(s.lastPage, -1);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_FALSE(s.frmArticle.imgClip.Visible);
  ExpectSettled();
}

// The header length belongs to the stored page and is read back with it, so each fetch must
// succeed before the length is compared. It is counted in bytes, and a page without a separator
// line has length 0.
TEST_F(CommitEditTest, HeaderOfTheNewPagesComesFromThePager) {
  LoadArticles(3);
  StartEditing(1);
  Type(u"From a\r\nx\r\nno header\r\n");
  CommitEdit(s);
  ASSERT_EQ(FetchPage(s, s.currentPage), 0);
  EXPECT_EQ(s.headerLength, 2 * 8);  // "From a" and its line end
  Show(1);
  Type(u"no header\r\n");
  CommitEdit(s);
  ASSERT_EQ(FetchPage(s, s.currentPage), 0);
  EXPECT_EQ(s.headerLength, 0);
}

TEST_F(CommitEditTest, PagesMadeFromAClippedArticleStayClipped) {
  LoadArticles(5);
  SetMark(0, ClipMark::Clipped);
  SetMark(2, ClipMark::Clipped);
  StartEditing(2);
  // One clipped page becomes three, so the document grows from 5 to 7 pages and the clip count
  // from 2 to 4.
  Type(u"From a\r\nx\r\nFrom b\r\ny\r\nFrom c\r\nz\r\n");
  CommitEdit(s);
  EXPECT_EQ(s.pageCount, 7);
  for (int p : {2, 3, 4}) EXPECT_EQ(MarkAt(p), ClipMark::Clipped) << p;
  EXPECT_EQ(s.clipCount, 4);
  ExpectSettled();
  EXPECT_TRUE(s.frmArticle.imgClip.Visible);

  // Joined back into one article without a separator: one clipped page.
  Show(3);
  // One page replaces one page, so both the page count and the clip count stay as they were.
  Type(u"y\r\nz\r\n");
  CommitEdit(s);
  EXPECT_EQ(s.pageCount, 7);
  EXPECT_EQ(s.clipCount, 4);
  ExpectSettled();

  // Deleted: its mark goes with it.
  Show(3);
  Type(u"");
  CommitEdit(s);
  EXPECT_EQ(s.pageCount, 6);
  EXPECT_EQ(s.clipCount, 3);
  ExpectSettled();
}

TEST_F(CommitEditTest, PagesMadeFromAnUnclippedArticleAreUnclipped) {
  LoadArticles(3);
  // The clipped neighbour must not influence the new pages: they take their state from the edited
  // article alone, and the count stays 1.
  SetMark(0, ClipMark::Clipped);
  StartEditing(1);
  Type(u"From a\r\nx\r\nFrom b\r\ny\r\n");
  CommitEdit(s);
  EXPECT_EQ(MarkAt(1), ClipMark::None);
  EXPECT_EQ(MarkAt(2), ClipMark::None);
  EXPECT_EQ(s.clipCount, 1);
  ExpectSettled();
}

TEST_F(CommitEditTest, AClipChangedBeforeTheEditDecidesTheNewPagesMarks) {
  for (ClipMark stored : {ClipMark::None, ClipMark::Clipped, ClipMark::Found}) {
    SCOPED_TRACE(static_cast<int>(stored));
    CloseDocument(s);
    LoadArticles(3);
    SetMark(1, stored);
    StartEditing(1);
    // The toggle changes only the shown state and leaves the stored mark for the commit. The
    // following edit must therefore use the shown state, or the new pages would get the outdated
    // mark.
    MovePage(s, Move::ToggleClip);
    // Read from the state rather than assumed, so the expectation follows whatever the toggle made
    // of each stored mark. A clipped article gives two clipped pages, otherwise the count is 0.
    const bool clipped = s.shownClip != ClipMark::None;
    Type(u"From a\r\nx\r\nFrom b\r\ny\r\n");
    CommitEdit(s);
    EXPECT_EQ(MarkAt(1), clipped ? ClipMark::Clipped : ClipMark::None);
    EXPECT_EQ(MarkAt(2), clipped ? ClipMark::Clipped : ClipMark::None);
    EXPECT_EQ(s.clipCount, clipped ? 2 : 0);
    ExpectSettled();
  }
}

TEST_F(CommitEditTest, ATextBeyondSixteenBitPositionsIsRepagedWhole) {
  LoadArticles(3);
  StartEditing(1);
  const std::u16string line(8000, u'x');
  // The text has 8 + 3 * 8002 = 24014 units, or 48028 bytes, so a signed 16-bit byte position
  // would overflow inside it. It contains one separator line but still becomes three pages, whose
  // texts must join to the whole input.
  const std::u16string text = u"From 2\r\n" + line + u"\r\n" + line + u"\r\n" + line + u"\r\n";
  ASSERT_GT(ByteLength(text), 32767);
  Type(text);
  CommitEdit(s);
  EXPECT_EQ(s.pageCount, 5);
  EXPECT_EQ(TextAt(1) + TextAt(2) + TextAt(3), text);
  EXPECT_EQ(TextAt(4), ArticleText(3));
  ExpectSettled();
}

TEST_F(CommitEditTest, AnEditedPageWhoseFirstLineIsOverTheLimitKeepsItsPlace) {
  // A body line over the page's byte limit is a page of its own after its article's header, so
  // the edited text begins with it; no empty page may come before it.
  const std::u16string longLine = std::u16string(kPageByteLimit / 2 + 1, u'x') + u"\r\n";
  const std::u16string typed = std::u16string(kPageByteLimit / 2 + 1, u'x') + u"y\r\n";
  // The pages by name, so that a failure shows which page is where.
  const std::vector<std::pair<std::u16string, std::string>> names = {
      {ArticleText(1), "1"}, {Header(2) + u"\r\n", "From 2"},
      {longLine, "long"},    {typed, "typed"},
      {u"z\r\n", "z"},       {ArticleText(3), "3"}};
  const auto pageNames = [&] {
    std::vector<std::string> shown;
    for (const std::u16string& text : AllTexts()) {
      std::string name = "other, " + std::to_string(text.size()) + " units";
      for (const auto& [known, known_name] : names) {
        if (text == known) name = known_name;
      }
      shown.push_back(name);
    }
    return shown;
  };
  struct Case {
    const char* name;
    int edited;  // position of the page whose text becomes `text`
    std::u16string text;
    ClipMark mark;  // the edited page's stored mark
    std::vector<std::string> pages;
    int current;
    int clipped;  // pages with a mark afterwards
  };
  const Case cases[] = {
      {"one character typed", 2, typed, ClipMark::None, {"1", "From 2", "typed", "3"}, 2, 0},
      {"typed into a clipped page",
       2,
       typed,
       ClipMark::Clipped,
       {"1", "From 2", "typed", "3"},
       2,
       1},
      {"a short line added after it",
       2,
       typed + u"z\r\n",
       ClipMark::Clipped,
       {"1", "From 2", "typed", "z", "3"},
       3,
       2},
      {"a long line added after it",
       2,
       typed + longLine,
       ClipMark::None,
       {"1", "From 2", "typed", "long", "3"},
       3,
       0},
      {"the first page made one long line",
       0,
       typed,
       ClipMark::None,
       {"typed", "From 2", "long", "3"},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    Load({Header(1), u"body 1", Header(2), longLine.substr(0, longLine.size() - 2), Header(3),
          u"body 3"});
    ASSERT_EQ(pageNames(), (std::vector<std::string>{"1", "From 2", "long", "3"}));
    SetMark(c.edited, c.mark);
    StartEditing(c.edited);
    Type(c.text);
    CommitEdit(s);
    EXPECT_EQ(pageNames(), c.pages);
    EXPECT_EQ(s.currentPage, c.current);
    EXPECT_EQ(s.clipCount, c.clipped);
    EXPECT_TRUE(platform.messages.empty());
    ExpectSettled();
  }
}

TEST_F(CommitEditTest, ASeparatorLineTooLongForAHeaderKeepsThePageBeforeIt) {
  // A header of 16381 units plus its line end still fits 16 bits; one unit more does not: the
  // update then fails on that line, and the page before it is stored all the same.
  struct Case {
    // Length of the separator line without its line end. With CR LF, 16381 units make 16383 * 2 =
    // 32766 bytes, while 16382 units make 32768, above the 16-bit maximum of 32767.
    int units;
    bool fits;
  };
  const std::u16string before = u"From 2\r\nchanged\r\n";
  for (Case c : {Case{16381, true}, Case{16382, false}}) {
    SCOPED_TRACE(c.units);
    CloseDocument(s);
    platform.messages.clear();
    LoadArticles(3);
    SetMark(1, ClipMark::Clipped);
    StartEditing(1);
    // The 5 units of `From ` count towards the length.
    const std::u16string separator = u"From " + std::u16string(c.units - 5, u'x');
    Type(before + separator);
    CommitEdit(s);
    if (c.fits) {
      EXPECT_TRUE(platform.messages.empty());
      EXPECT_EQ(AllTexts(), (std::vector<std::u16string>{ArticleText(1), before,
                                                         separator + u"\r\n", ArticleText(3)}));
    } else {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, u"アーティクルの更新処理に失敗しました。32766");
      // The failed line is dropped, but the edited article is already replaced by the part before
      // it, and that page keeps the clip mark.
      EXPECT_EQ(AllTexts(), (std::vector<std::u16string>{ArticleText(1), before, ArticleText(3)}));
      EXPECT_EQ(s.currentPage, 1);
    }
    EXPECT_EQ(MarkAt(1), ClipMark::Clipped);
    ExpectSettled();
  }
}

// Stored bytes are compared, not texts: two codes of one character decode alike, so a line encoded
// again from its text could change without the text showing it. Lines the edit left alone must
// therefore keep their original bytes.
TEST_F(CommitEditTest, AnEditKeepsTheBytesOfEveryLineLeftAlone) {
  // Characters with two codes in CP932 (NEC's ≒ and IBM's 纊) and bytes that are no character.
  const std::string odd = "\x87\x90 \xed\x40\r\n";
  const std::string stray = "\x81\xee\xe1\x80\r\n";
  const std::string first = "From a\r\n" + odd + "old\r\n" + stray;
  const std::string second = "From b\r\n" + odd;
  temp.Write("odd.log", first + second);
  int16_t q = 0;
  ASSERT_EQ(ReadLogFile(s, temp.folder() + u"odd.log", q), 0);
  // A clip toggled on the second article, then an edit of the first that splits it in two.
  Show(1);
  MovePage(s, Move::ToggleClip);
  StartEditing(0);
  const std::u16string text = s.frmArticle.Article.Text();
  const size_t old = text.find(u"old");
  ASSERT_NE(old, std::u16string::npos);
  // `old + 5` skips `old` and its CR LF. The inserted `From c` line starts a second page, so the
  // odd line stays in the first page and the stray bytes move to the second.
  Type(text.substr(0, old) + u"new\r\nFrom c\r\n" + text.substr(old + 5));
  CommitEdit(s);

  ASSERT_EQ(s.pageCount, 3);
  EXPECT_EQ(StoredBytes(s, 0), "From a\r\n" + odd + "new\r\n");
  EXPECT_EQ(StoredBytes(s, 1), "From c\r\n" + stray);
  EXPECT_EQ(StoredBytes(s, 2), second);
  // The split moves the second article from position 1 to 2, and its clip mark has to move along.
  EXPECT_EQ(MarkAt(2), ClipMark::Clipped);
  ExpectSettled();
}

TEST_F(CommitEditTest, OnlyAChangedClipMarkIsStoredWithoutRepaging) {
  LoadArticles(3);
  Show(1);
  MovePage(s, Move::ToggleClip);
  const auto order = s.pageOrder;
  // Until the commit the stored mark is still the old one; only the shown state has changed.
  EXPECT_EQ(MarkAt(1), ClipMark::None);
  CommitEdit(s);
  EXPECT_EQ(MarkAt(1), ClipMark::Clipped);
  EXPECT_EQ(s.clipChanged, PendingChange::None);
  EXPECT_EQ(s.pageCount, 3);
  EXPECT_EQ(s.clipCount, 1);
  // An unchanged page order shows that the mark was stored without replacing the page.
  EXPECT_EQ(s.pageOrder, order);
}

TEST_F(CommitEditTest, NothingPendingDoesNothing) {
  LoadArticles(2);
  const auto before = s.pageOrder;
  // The read count would reveal a commit that fetches the page even though nothing is pending,
  // which the page order alone could not show.
  const int64_t reads = PageStoreOf(s).FileReads();
  CommitEdit(s);
  EXPECT_EQ(s.pageOrder, before);
  EXPECT_EQ(PageStoreOf(s).FileReads(), reads);
  EXPECT_EQ(s.docState, DocState::Loaded);
}

TEST_F(CommitEditTest, TheFiveThousandPageLimitStopsTheUpdateWithAMessage) {
  LoadArticles(kMaxPages - 1);
  SetMark(10, ClipMark::Clipped);
  StartEditing(10);
  // Four pages for one would give 4998 + 4 = 5002. Only two fit below the limit of 5000, so `a`
  // and `b` are stored and `c` and `d` are lost.
  Type(u"From a\r\nx\r\nFrom b\r\ny\r\nFrom c\r\nz\r\nFrom d\r\nw\r\n");
  CommitEdit(s);

  ASSERT_EQ(platform.messages.size(), 1u);
  const ShownMessage& m = platform.messages[0];
  EXPECT_EQ(m.text, u"アーティクルの更新処理に失敗しました。32766");
  EXPECT_EQ(m.icon, Icon::Exclamation);
  EXPECT_EQ(m.buttons, Buttons::Ok);
  EXPECT_EQ(m.title, u"bexTU:メッセージ");

  EXPECT_EQ(s.pageCount, kMaxPages);
  EXPECT_EQ(TextAt(9), ArticleText(10));
  EXPECT_EQ(TextAt(10), u"From a\r\nx\r\n");
  EXPECT_EQ(TextAt(11), u"From b\r\ny\r\n");
  // Article 12 moves from position 11 to 12, because two pages now stand where article 11 was.
  // Both inherit its clip mark, which makes the clip count 2.
  EXPECT_EQ(TextAt(12), ArticleText(12));
  EXPECT_EQ(s.currentPage, 11);
  EXPECT_EQ(s.clipCount, 2);
  ExpectSettled();
}

}  // namespace
}  // namespace bextu

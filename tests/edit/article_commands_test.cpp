/*
 * Pastes into and deletes from a document through the fixture's shared state `s`, then compares
 * the stored pages, the shown position and the clip count with what is expected. Pasted text is
 * cut into pages at its separator lines, and those pages go in behind the current one. Since `s`
 * lives for a whole test, the table-driven tests close the document before each case. The last two
 * tests call WithCrLf directly and need no document.
 */
#include "edit/article_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/commit_edit.h"
#include "support/document_fixture.h"

namespace bextu {
namespace {

using ArticleCommandsTest = DocumentTest;

struct PasteCase {
  const char* name;
  int pages;    // articles in the document before; 0: one article, then deleted
  int current;  // the shown position
  std::vector<std::u16string> expected;  // article numbers as text, "a" and "b" for pasted
  // In a document of two or more pages this is the first pasted page, `current` + 1. With one page
  // or none before the paste it is 0.
  int shown;
};

TEST_F(ArticleCommandsTest, PastedPagesFollowTheCurrentPage) {
  const std::u16string a = u"From a\r\nx\r\n";
  const std::u16string b = u"From b\r\ny\r\n";
  const PasteCase cases[] = {
      {"one page: the first stays shown", 1, 0, {ArticleText(1), a, b}, 0},
      {"middle page", 3, 1, {ArticleText(1), ArticleText(2), a, b, ArticleText(3)}, 2},
      {"last page", 3, 2, {ArticleText(1), ArticleText(2), ArticleText(3), a, b}, 3},
      {"first of two", 2, 0, {ArticleText(1), a, b, ArticleText(2)}, 1},
      {"every page deleted", 0, 0, {a, b}, 0},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    LoadArticles(c.pages == 0 ? 1 : c.pages);
    // Leaves a document without pages, so the paste has no current page to follow and its pages
    // start at position 0.
    if (c.pages == 0) DeleteArticle(s);
    Show(c.current);
    if (c.pages > 0) SetMark(c.current, ClipMark::Clipped);
    PasteArticle(s, a + b);
    EXPECT_EQ(AllTexts(), c.expected);
    EXPECT_EQ(s.currentPage, c.shown);
    // The pasted pages must not take over the mark of the clipped page they follow; inheriting it
    // would make the count 3.
    EXPECT_EQ(s.clipCount, c.pages == 0 ? 0 : 1);
    ExpectSettled();
  }
}

TEST_F(ArticleCommandsTest, PastedTextIsPagedAsALog) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> pages;
  };
  // Text is stored at two bytes a unit, so half the limit plus one unit is over the limit by
  // itself.
  const std::u16string longLine(kPageByteLimit / 2 + 1, u'x');
  // The text with a NUL needs explicit lengths, because a string built from the bare literal would
  // stop at the NUL. Its 11 units become 13, as the unfinished last line gains CR LF.
  const Case cases[] = {
      {"no separator: one page", u"x\r\ny", {u"x\r\ny\r\n"}},
      {"a first line over the page limit follows an empty page",
       longLine + u"\r\nz",
       {u"", longLine + u"\r\n", u"z\r\n"}},
      {"CR, LF and CR LF end lines", u"From a\rx\ny\r\n\nz", {u"From a\r\nx\r\ny\r\n\r\nz\r\n"}},
      {"LF CR is two line ends", u"From a\n\rb", {u"From a\r\n\r\nb\r\n"}},
      {"a last line end makes no empty line",
       u"From a\r\nFrom b\r\n",
       {u"From a\r\n", u"From b\r\n"}},
      {"NUL characters stay",
       std::u16string(u"From a\r\nx\0y", 11),
       {std::u16string(u"From a\r\nx\0y\r\n", 13)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    s.docState = DocState::Changed;
    PasteArticle(s, c.text);
    EXPECT_EQ(AllTexts(), c.pages);
  }
}

// 0xDCFF is a low surrogate without its partner, so a conversion that replaces invalid UTF-16
// would alter it. Every line already ends in CR LF, so the page must equal the input exactly.
TEST_F(ArticleCommandsTest, BytesThatAreNotCp932SurviveAPaste) {
  // An escaped byte of a log (what an article copy of such a page puts on the clipboard).
  const std::u16string text = u"From a\r\nx\xDCFFy\r\n";
  s.docState = DocState::Changed;
  PasteArticle(s, text);
  EXPECT_EQ(AllTexts(), std::vector<std::u16string>{text});
}

TEST_F(ArticleCommandsTest, APatternChangedDuringAPastesYieldActsFromTheNextLine) {
  // "From 11" commits the tenth page; the lines after it are fed at position 9, each with a
  // yield, whose handler changes the net's patterns as "a1" and as "a2" are fed.
  std::u16string text;
  for (int i = 1; i <= 11; ++i) text += u"From " + DecimalText(i) + u"\r\n";
  text += u"a1\r\nFrom 12\r\na2\r\nFrom 13\r\na3\r\n";
  s.docState = DocState::Changed;
  s.nets.separator[2][s.currentNet].clear();
  s.nets.separator[4][s.currentNet].clear();
  platform.onDoEvents = [this](int count) {
    // Once this pattern is replaced, "From 12" no longer starts a page and stays with "From 11"
    // and "a1".
    if (count == 1) s.nets.separator[0][s.currentNet] = u"X";
    // From here "a2" and "a3" each start a page, while "From 13" stays in the page of "a2".
    if (count == 3) s.nets.separator[3][s.currentNet] = u"a";
  };
  PasteArticle(s, text);
  std::vector<std::u16string> expected;
  for (int i = 1; i <= 10; ++i) expected.push_back(u"From " + DecimalText(i) + u"\r\n");
  expected.push_back(u"From 11\r\na1\r\nFrom 12\r\n");
  expected.push_back(u"a2\r\nFrom 13\r\n");
  expected.push_back(u"a3\r\n");
  // 16 lines are fed but only three yields happen, so the pages begun by "a2" and "a3" are fed
  // without one.
  EXPECT_EQ(platform.yields, 3);
  EXPECT_EQ(AllTexts(), expected);
}

TEST_F(ArticleCommandsTest, APasteWritesBackAPendingEditFirst) {
  LoadArticles(2);
  s.frmArticle.mnuOptChgMode_Click(0);
  Show(0);
  s.frmArticle.Article.UserEdit(u"From 1\r\nedited\r\n", 0, 0);
  PasteArticle(s, u"From a\r\n");
  // The typed text is stored in place and the pasted page lands behind it, so neither overwrites
  // the other.
  EXPECT_EQ(AllTexts(),
            (std::vector<std::u16string>{u"From 1\r\nedited\r\n", u"From a\r\n", ArticleText(2)}));
  EXPECT_EQ(s.currentPage, 1);
  ExpectSettled();
}

TEST_F(ArticleCommandsTest, APastePastTheLastPageStopsWithTheMessage) {
  std::u16string text;
  // Numbering from 0 makes each article's number equal its position, and two articles more than
  // fit are offered.
  for (int k = 0; k < kMaxPages + 2; ++k) text += u"From " + DecimalText(k) + u"\r\n";
  s.docState = DocState::Changed;
  PasteArticle(s, text);
  // The pages stored before the limit was hit stay in the document; a failed paste is not rolled
  // back.
  EXPECT_EQ(s.pageCount, kMaxPages);
  EXPECT_EQ(platform.LastMessage(), u"アーティクルの貼り付けに失敗しました。32766");
  EXPECT_EQ(platform.messages.back().icon, Icon::Exclamation);
  EXPECT_EQ(TextAt(kMaxPages - 1), u"From 4999\r\n");
  // The failure path has to restore the pointer too.
  EXPECT_EQ(s.frmArticle.Pointer, MousePointer::Default);
  ExpectSettled();
}

TEST_F(ArticleCommandsTest, DeleteShowsTheFollowingOrTheNewLastPage) {
  struct Case {
    const char* name;
    int pages, deleted, shown;
  };
  // The shown position is the deleted one, or one less when the last page goes: of three pages,
  // deleting position 2 shows 1.
  const Case cases[] = {
      {"middle", 3, 1, 1},
      {"last", 3, 2, 1},
      {"first", 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    LoadArticles(c.pages);
    Show(c.deleted);
    // The deleted page holds the only mark, so the clip count has to end at 0.
    SetMark(c.deleted, ClipMark::Found);
    DeleteArticle(s);
    EXPECT_EQ(s.pageCount, c.pages - 1);
    EXPECT_EQ(s.currentPage, c.shown);
    EXPECT_EQ(s.clipCount, 0);
    // Positions count from 0 and article numbers from 1, hence the + 1.
    for (int p = 0; p <= s.lastPage; ++p) EXPECT_NE(TextAt(p), ArticleText(c.deleted + 1));
    ExpectSettled();
  }
}

TEST_F(ArticleCommandsTest, WithCrLfEndsEveryLineWithCrLf) {
  // Nothing is added after "d": unlike a paste, WithCrLf leaves a last line without an end as it
  // is.
  EXPECT_EQ(WithCrLf(u"a\nb\rc\r\nd"), u"a\r\nb\r\nc\r\nd");
  EXPECT_EQ(WithCrLf(u"\n\r"), u"\r\n\r\n");
  EXPECT_EQ(WithCrLf(u""), u"");
}

TEST_F(ArticleCommandsTest, WithCrLfFindsLineEndsAtEveryPlaceAmongLookalikeUnits) {
  // Units that share a byte with CR or LF, or lie next to them, are not line ends.
  const std::u16string lookalikes = u"\u0a0d\u0d0a\u0d00\u0a00\u000c\u000e\u000b\u010d\u8d0a";
  const std::u16string_view ends[] = {u"\r\n", u"\r", u"\n"};
  std::u16string text;
  std::u16string expected;
  for (size_t length = 0; length < 12; ++length) {
    for (const std::u16string_view end : ends) {
      // Never empty, so that a CR and the next line's LF are never one line end.
      const std::u16string line = u"a" + lookalikes.substr(0, length % lookalikes.size()) +
                                  std::u16string(length / lookalikes.size(), u'x');
      text += line;
      text += end;
      expected += line + u"\r\n";
    }
  }
  for (size_t skip = 0; skip < 8; ++skip) {  // every place of the eight units looked at a time
    SCOPED_TRACE(skip);
    EXPECT_EQ(WithCrLf(std::u16string(skip, u'y') + text + u"z"),
              std::u16string(skip, u'y') + expected + u"z");
  }
}

}  // namespace
}  // namespace bextu

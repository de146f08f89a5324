// Searching the pages by regular expression: the same pages, clips, selections and messages as
// the plain search where a pattern is a literal, the patterns' own hits, and the limits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "search/find_article.h"
#include "state/menu_entries.h"
#include "support/document_fixture.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

constexpr std::u16string_view kNoHit = u"検索文字列を含んだｱｰﾃｨｸﾙは見つかりません。";
constexpr std::u16string_view kStoppedAt = u"正規表現の照合に手間がかかりすぎるため、";

class FindPatternTest : public DocumentTest {
 protected:
  // Position 0 is "intro" without a header; position k is "From k" (the header), "body k".
  void LoadFixture() {
    CloseDocument(s);
    LoadIntroAndArticles(5);
    platform.messages.clear();
  }

  // Searches for `text` (a pattern when `regex`) in `scope` with `mode` from the page at `from`.
  void Find(std::u16string text, bool regex, FindMode scope, int16_t mode, int from) {
    Show(from);
    s.findText = std::move(text);
    s.findRegex = regex ? -1 : 0;
    s.findMode = scope;
    FindArticle(s, mode);
  }

  // What a search leaves for the user to see.
  struct Outcome {
    int16_t page;
    int32_t selStart;
    int32_t selLength;
    int16_t clipCount;
    std::vector<std::u16string> messages;
    bool operator==(const Outcome&) const = default;
  };
  Outcome Seen() {
    std::vector<std::u16string> texts;
    for (const auto& m : platform.messages) texts.push_back(m.text);
    return {s.currentPage, w.Article.SelStart, w.Article.SelLength, s.clipCount, texts};
  }

  FrmArticle& w = s.frmArticle;
};

TEST_F(FindPatternTest, ALiteralAsAPatternFindsWhatThePlainSearchFinds) {
  const FindMode whole = FindMode::Whole, header = FindMode::Header, body = FindMode::Body;
  const struct {
    std::u16string text;
    FindMode scope;
    int16_t mode;
    int from;
  } cases[] = {
      {u"body 3", whole, FindScan::Forward, 0},  {u"body 2", whole, FindScan::Forward, 2},
      {u"body", whole, FindScan::Backward, 3},   {u"body", whole, FindScan::Backward, 0},
      {u"From 4", header, FindScan::Forward, 0}, {u"body 4", header, FindScan::Forward, 0},
      {u"From 4", body, FindScan::Forward, 0},   {u"dy 4", body, FindScan::Forward, 0},
      {u"4\r\nbody", whole, FindScan::All, 0},   {u"BODY", whole, FindScan::All, 0},
      {u"intro", body, FindScan::Backward, 1},   {u"intro", header, FindScan::All, 1},
      {u"body", whole, FindScan::All, 4},        {u"o", whole, FindScan::All, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    s.findClip = -1;
    LoadFixture();
    Find(c.text, false, c.scope, c.mode, c.from);
    const Outcome plain = Seen();
    LoadFixture();
    Find(c.text, true, c.scope, c.mode, c.from);
    EXPECT_EQ(Seen(), plain);
  }
}

TEST_F(FindPatternTest, PatternsFindKanaKanjiLinesAndFoldedCase) {
  Load({u"From あ 1", u"漢字のないかなだけの行", u"From い 2", u"電子メールの件", u"From 3",
        u"BODY three", u"From 4", u"けんさく電子"});
  const struct {
    const char* name;
    std::u16string pattern;
    FindMode scope;
    int hit;  // position, -1 for none
    int selStart;
    int selLength;
  } cases[] = {
      {"kana then kanji", u"[ぁ-ん]{3}電子", FindMode::Whole, 3, 9, 5},
      {"a run of kanji", u"\\p{Han}{2}", FindMode::Body, 0, 10, 2},
      {"a kana in the header", u"From [ぁ-ん]", FindMode::Header, 0, 0, 6},
      {"a whole line", u"^電子.*件$", FindMode::Body, 1, 10, 7},
      {"no line starts mid-line", u"^メール", FindMode::Whole, -1, 0, 0},
      {"ASCII case folded", u"(?i)body T", FindMode::Whole, 2, 8, 6},
      {"the body starts a line", u"^BODY", FindMode::Body, 2, 8, 4},
      {"no hit across header and body", u"3\\r\\nBODY", FindMode::Whole, -1, 0, 0},
      {"a line end inside the body", u"の件\\r\\n", FindMode::Body, 1, 15, 4},
      {"a match of nothing at the first page's start", u"x*", FindMode::Whole, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    Find(c.pattern, true, c.scope, FindScan::All, 0);
    if (c.hit < 0) {
      EXPECT_EQ(platform.LastMessage(), kNoHit);
      continue;
    }
    EXPECT_EQ(s.currentPage, c.hit);
    EXPECT_EQ(w.Article.SelStart, c.selStart);
    EXPECT_EQ(w.Article.SelLength, c.selLength);
    EXPECT_EQ(w.Article.SelText(), w.Article.Text().substr(c.selStart, c.selLength));
  }
}

// Bytes that are no character in the log's encoding come back as U+DC80..U+DCFF; a page that
// holds them is searched around them, in either encoding.
// As a header-only search never hits a page without a header, a pattern that matches nothing
// does not hit an empty header or an empty body.
TEST_F(FindPatternTest, AnEmptyPartOfAPageIsNotSearched) {
  Load({u"intro", u"From 1", u"body 1"});
  Find(u"^", true, FindMode::Header, FindScan::All, 0);
  EXPECT_EQ(s.clipCount, 1);
  EXPECT_EQ(s.currentPage, 1);
  CloseDocument(s);
  s.frmArticle.Article.Enabled = true;
  int16_t q = 0;
  StartPage(s);
  ASSERT_EQ(FeedLine(s, q, u"From 1"), 0);
  ASSERT_EQ(CommitPage(s, q), 0);
  s.currentPage = 0;
  platform.messages.clear();
  Find(u"x*", true, FindMode::Body, FindScan::All, 0);
  EXPECT_EQ(platform.LastMessage(), kNoHit);
}

TEST_F(FindPatternTest, APageWithBytesThatAreNoCharacterIsSearched) {
  const struct {
    const char* name;
    std::string bytes;
  } logs[] = {
      {"Shift-JIS", "From a\r\n\x82\xa0\xff\x80 \x93\x64\x8e\x71\r\nFrom b\r\nx\r\n"},
      {"UTF-8",
       "\xef\xbb\xbf"
       "From a\r\n\xe3\x81\x82\xff\x80 \xe9\x9b\xbb\xe5\xad\x90\r\nFrom b\r\nx\r\n"},
  };
  for (const auto& log : logs) {
    SCOPED_TRACE(log.name);
    CloseDocument(s);
    temp.Write("odd.log", log.bytes);
    int16_t q = 0;
    ASSERT_EQ(ReadLogFile(s, temp.folder() + u"odd.log", q), 0);
    ASSERT_NE(TextAt(0).find(u'\xDCFF'), std::u16string::npos);
    Find(u"\\p{Han}+$", true, FindMode::Body, FindScan::All, 1);
    EXPECT_EQ(s.currentPage, 0);
    EXPECT_EQ(w.Article.SelStart, 12);  // "From a", CR LF, あ, the two bytes, a blank
    EXPECT_EQ(w.Article.SelLength, 2);
    Find(u"あ.+電", true, FindMode::Body, FindScan::All, 1);  // no match takes in such a unit
    EXPECT_EQ(platform.LastMessage(), kNoHit);
  }
}

TEST_F(FindPatternTest, AWrongPatternIsToldAndNothingIsSearched) {
  LoadArticles(3);
  s.docState = DocState::Loaded;
  Find(u"body (", true, FindMode::Whole, FindScan::All, 1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text.substr(0, 19), u"正規表現に誤りがあります（7文字目）：");
  EXPECT_EQ(platform.messages[0].icon, Icon::Exclamation);
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_EQ(s.clipCount, 0);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(w.Pointer, MousePointer::Default);
}

// A pattern that backtracks without end stops at the page where it ran out; the pages found
// before it are kept, clipped and shown.
TEST_F(FindPatternTest, AHostilePatternStopsWithThePagesFoundSoFar) {
  const std::u16string as(7000, u'a');
  Load({u"From 1", u"a", u"From 2", as + u"b", u"From 3", u"a"});
  s.docState = DocState::Loaded;
  Find(u"(a+)+$", true, FindMode::Body, FindScan::All, 2);
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text,
            std::u16string(kStoppedAt) + u"2ﾍﾟｰｼﾞ目で検索を打ち切りました。");
  EXPECT_EQ(platform.messages[0].icon, Icon::Exclamation);
  EXPECT_EQ(platform.messages[1].text,
            u"1件のｱｰﾃｨｸﾙがﾋｯﾄしました。\nﾋｯﾄしたﾍﾟｰｼﾞにはｸﾘｯﾌﾟをつけました。");
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.clipCount, 1);
  EXPECT_EQ(MarkAt(2), ClipMark::None);

  // Forward from the first page it stops before any hit: the view stays, without a no-hit box.
  platform.messages.clear();
  Find(u"(?:.|\\n)*Y|(a+)+$", true, FindMode::Body, FindScan::Forward, 0);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            std::u16string(kStoppedAt) + u"2ﾍﾟｰｼﾞ目で検索を打ち切りました。");
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(w.Pointer, MousePointer::Default);
}

TEST_F(FindPatternTest, ASearchByPatternStopsWhenItsTimeRunsOut) {
  LoadArticles(4);
  s.findText = u"body";
  s.findRegex = -1;
  s.findMode = FindMode::Whole;
  FindArticleUntil(s, FindScan::All, std::chrono::steady_clock::now());
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text,
            std::u16string(kStoppedAt) + u"1ﾍﾟｰｼﾞ目で検索を打ち切りました。");
  EXPECT_EQ(s.clipCount, 1);
  EXPECT_EQ(s.currentPage, 0);

  // The plain search has no time limit: it looks at every page.
  platform.messages.clear();
  s.findRegex = 0;
  FindArticleUntil(s, FindScan::All, std::chrono::steady_clock::now());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(s.clipCount, 4);
}

TEST_F(FindPatternTest, FindNextAndPreviousRepeatTheSearchWithItsFlag) {
  Load({u"From 1", u"a.c", u"From 2", u"abc", u"From 3", u"a.c"});
  s.findText = u"a.c";
  s.findMode = FindMode::Body;
  s.findRegex = 0;
  w.mnuFindArray_Click(FindEntry::FindNext);
  EXPECT_EQ(s.currentPage, 2);
  s.findRegex = -1;
  w.mnuFindArray_Click(FindEntry::FindPrevious);
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace bextu

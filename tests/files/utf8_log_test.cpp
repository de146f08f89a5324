// UTF-8 logs through the whole road: open, page, fetch, edit, save, append and read-into, each
// byte kept that the user did not edit.
#include <string>
#include <vector>

#include "edit/article_commands.h"
#include "files/insert_log_file.h"
#include "files/log_writer.h"
#include "files_fixture.h"
#include "paging/log_blocks.h"
#include "search/find_article.h"
#include "support/system_iconv.h"

namespace bextu {
namespace {

// Japanese text and 4-byte characters, in CR LF lines.
const std::string kUtf8Log =
    "From a\r\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n\xF0\x9F\x98\x80 \xF0\xA0\xAE\xB7\r\n"
    "From b\r\n\r\n"
    "From c\r\n\xE3\x81\x82\xE3\x81\x84\r\n";

// A page of bytes that are no UTF-8: a stray continuation byte, a sequence cut short, an
// overlong "/", a surrogate.
const std::string kBadPage = "From d\r\nbad \x80 \xE3\x81 \xC0\xAF \xED\xA0\x80\r\n";

// The bytes a save writes for `log`: every line ended by CR LF.
std::string WithCrLf(std::string_view log) {
  std::string out;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] == '\r' && i + 1 < log.size() && log[i + 1] == '\n') continue;
    if (log[i] == '\r' || log[i] == '\n') {
      out += "\r\n";
    } else {
      out += log[i];
    }
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

std::string ToCp932(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(SystemIconv("CP932", "UTF-8").Convert(utf8, out));
  return out;
}

class Utf8LogTest : public FilesTest {};

TEST_F(Utf8LogTest, AUtf8LogIsSavedByteForByte) {
  std::string loneCr = kUtf8Log + kBadPage;
  std::string loneLf = kUtf8Log;
  for (size_t at; (at = loneCr.find("\r\n")) != std::string::npos;) loneCr.erase(at + 1, 1);
  for (size_t at; (at = loneLf.find("\r\n")) != std::string::npos;) loneLf.erase(at, 1);
  std::string longPart = kUtf8Log;  // bytes that are no UTF-8 only after the deciding part
  while (longPart.size() <= kDecidingBytes) longPart += "\xE6\x9C\xAC\xE6\x96\x87\r\n";
  struct Case {
    const char* what;
    std::string log;
  };
  const Case cases[] = {
      {"CR LF", kUtf8Log},
      {"no end after the last line", kUtf8Log + "tail \xF0\x9F\x98\x80"},
      {"LF alone", loneLf},
      {"a byte-order mark and bytes of no UTF-8", "\xEF\xBB\xBF" + kUtf8Log + kBadPage},
      {"bytes of no UTF-8 after the part that decides", longPart + kBadPage},
      {"CR alone", "\xEF\xBB\xBF" + loneCr},  // the last ends in the bad page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseDocument(s);
    Open("a.log", c.log);
    EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(TextAt(0), u"From a\r\n日本語\r\n\U0001F600 \U00020BB7\r\n");
    EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
    EXPECT_TRUE(Bytes("b.log") == WithCrLf(c.log));
  }
  EXPECT_TRUE(platform.messages.empty());
  // The bad bytes are kept, one reserved code point each, as the CP932 codec keeps its own.
  EXPECT_EQ(TextAt(s.lastPage),
            u"From d\r\nbad \xDC80 \xDCE3\xDC81 \xDCC0\xDCAF "
            u"\xDCED\xDCA0\xDC80\r\n");
}

// A UTF-8 log with a stray byte or a few among its first lines reads as UTF-8, its strays kept
// one reserved code point each and saved again as they were.
TEST_F(Utf8LogTest, StrayBytesInAUtf8LogAreKeptThroughASave) {
  std::string body;
  for (int k = 0; k < 40; ++k) {
    body += "From " + std::to_string(k) + "\r\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n";  // 日本語
  }
  const size_t middle = body.find("From 20");
  struct Case {
    const char* what;
    std::string log;
  };
  const Case cases[] = {
      {"first", "\xFF" + body},
      {"amid", body.substr(0, middle) + "x\xFF\r\n" + body.substr(middle)},
      {"last", body + "\xFF"},
      {"first, amid and last",
       "\x80" + body.substr(0, middle) + "\xE6\x97\r\n" + body.substr(middle) + "\xC0\xAF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseDocument(s);
    Open("a.log", c.log);
    EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(TextAt(5), u"From 5\r\n日本語\r\n");
    EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
    EXPECT_TRUE(Bytes("b.log") == WithCrLf(c.log));
  }
  EXPECT_EQ(TextAt(0).substr(0, 1), u"\xDC80");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Utf8LogTest, AUtf8LogPagesAsItsCp932Twin) {
  // A net of a Japanese prefix and separator, and long articles that the page limits cut.
  s.nets.netName[1] = u"NET";
  s.nets.logFilePrefix[1] = u"ログ";
  s.nets.separator[0][1] = u"■記事$n";
  std::string log;
  for (int k = 0; k < 30; ++k) {
    log += "\xE2\x96\xA0\xE8\xA8\x98\xE4\xBA\x8B" + std::to_string(k) + "\r\n";  // ■記事k
    for (int line = 0; line < 40 * k; ++line) {
      log += "\xE6\x9C\xAC\xE6\x96\x87 " + std::string(static_cast<size_t>(line % 70), 'x') +
             "\xE3\x81\x82\r\n";
    }
  }
  Open("\xE3\x83\xAD\xE3\x82\xB0-utf8.log", log);
  EXPECT_EQ(s.currentNet, 1);
  const std::vector<std::u16string> texts = AllTexts();
  std::vector<int16_t> headers;
  for (int p = 0; p <= s.lastPage; ++p) {
    int16_t at = static_cast<int16_t>(p);
    ASSERT_EQ(FetchPage(s, at), 0);
    headers.push_back(s.headerLength);
  }
  EXPECT_EQ(SaveLog(s, Path("saved.log")), u"OK");
  EXPECT_TRUE(Bytes("saved.log") == log);

  CloseDocument(s);
  s.currentNet = 0;
  Open("\xE3\x83\xAD\xE3\x82\xB0-cp932.log", ToCp932(log));
  EXPECT_EQ(s.currentNet, 1);
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Cp932);
  EXPECT_GT(s.pageCount, 30);
  EXPECT_TRUE(AllTexts() == texts);
  for (int p = 0; p <= s.lastPage; ++p) {
    int16_t at = static_cast<int16_t>(p);
    ASSERT_EQ(FetchPage(s, at), 0);
    EXPECT_EQ(s.headerLength, headers[static_cast<size_t>(p)]) << p;
  }
}

TEST_F(Utf8LogTest, AnEditOfOneLineKeepsEveryOtherByte) {
  Open("a.log", "\xEF\xBB\xBF" + kUtf8Log + kBadPage);
  s.currentPage = 3;
  ASSERT_EQ(ShowPage(s, 3), 0);
  s.editEnabled = -1;
  // The line of bad bytes stays; a line with a character CP932 has not goes before it.
  const std::u16string page = TextAt(3);
  const size_t second = page.find(u"\r\n") + 2;
  s.frmArticle.Article.SetText(page.substr(0, second) + u"新しい\U0001F600\r\n" +
                               page.substr(second));
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  const size_t bad = kBadPage.find("bad");
  EXPECT_TRUE(Bytes("b.log") == "\xEF\xBB\xBF" + kUtf8Log + kBadPage.substr(0, bad) +
                                    "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xF0\x9F\x98\x80\r\n" +
                                    kBadPage.substr(bad));
  for (int p = 0; p < 4; ++p) Clip(p);
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  EXPECT_EQ(Bytes("clips.log"), Bytes("b.log").substr(3)) << "an append writes no mark";
}

TEST_F(Utf8LogTest, ALongUtf8PageIsKeptWhole) {
  // One page of 360 lines of 20 Japanese characters: within the limits as UTF-16, but longer
  // than a record's text field as UTF-8.
  std::string log = "From a\r\n";
  std::u16string text = u"From a\r\n";
  for (int line = 0; line < 360; ++line) {
    for (int i = 0; i < 20; ++i) log += "\xE6\xBC\xA2";
    log += "\r\n";
    text += std::u16string(20, u'漢') + u"\r\n";
  }
  ASSERT_GT(log.size(), static_cast<size_t>(kRecordTextSize));
  Open("a.log", log);
  ASSERT_EQ(s.pageCount, 1);
  EXPECT_TRUE(TextAt(0) == text);
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_TRUE(Bytes("b.log") == log);
}

TEST_F(Utf8LogTest, ALineOfMoreThanAMebibyteIsKeptAndConverted) {
  // The reader hands such a line over whole; read into a document of the other encoding it is
  // converted instead.
  std::string utf8;
  std::string cp932;
  for (int i = 0; i < 600000; ++i) {
    utf8 += "\xE6\xBC\xA2";  // 漢
    cp932 += "\x8A\xBF";
  }
  ASSERT_GT(cp932.size(), kLongLineBytes);
  Open("twin.log", cp932 + "\r\n");
  const std::vector<std::u16string> twin = AllTexts();
  CloseDocument(s);
  Open("a.log", utf8 + "\r\n");
  EXPECT_TRUE(AllTexts() == twin);
  const std::u16string text = std::u16string(600000, u'漢') + u"\r\n";
  EXPECT_TRUE(TextAt(s.lastPage) == text);
  logs.Write("more.log", cp932);
  s.currentPage = s.lastPage;
  ASSERT_EQ(InsertLogFile(s, Path("more.log")), 0);
  EXPECT_TRUE(TextAt(s.lastPage) == text);
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_TRUE(Bytes("b.log") == utf8 + "\r\n" + utf8 + "\r\n");
}

TEST_F(Utf8LogTest, ALogReadIntoADocumentTakesItsEncoding) {
  // CP932 pages into a UTF-8 document, UTF-8 pages into a CP932 one: the text stays.
  Open("a.log", "From 1\r\n\xE6\x97\xA5\r\n");
  logs.Write("more.log", "From 2\r\n\x96\x7b\r\n");
  ASSERT_EQ(InsertLogFile(s, Path("more.log")), 0);
  EXPECT_EQ(AllTexts(), (std::vector<std::u16string>{u"From 1\r\n日\r\n", u"From 2\r\n本\r\n"}));
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), "From 1\r\n\xE6\x97\xA5\r\nFrom 2\r\n\xE6\x9C\xAC\r\n");

  CloseDocument(s);
  Open("c.log", "From 2\r\n\x96\x7b\r\n");
  logs.Write("more8.log",
             "\xEF\xBB\xBF"
             "From 1\r\n\xE6\x97\xA5\r\n");
  ASSERT_EQ(InsertLogFile(s, Path("more8.log")), 0);
  EXPECT_EQ(AllTexts(), (std::vector<std::u16string>{u"From 2\r\n本\r\n", u"From 1\r\n日\r\n"}));
  EXPECT_EQ(SaveLog(s, Path("d.log")), u"OK");
  EXPECT_EQ(Bytes("d.log"), "From 2\r\n\x96\x7b\r\nFrom 1\r\n\x93\xfa\r\n");
  EXPECT_TRUE(platform.messages.empty());
}

// A document whose pages were all deleted still has its log's encoding and byte-order mark; a
// read into it that is cancelled or fails leaves them, so that what is pasted and saved then is
// in the log's own encoding.
TEST_F(Utf8LogTest, AFailedReadIntoAnEmptiedDocumentKeepsItsEncoding) {
  std::string many8 = "\xEF\xBB\xBF";
  std::string many932;
  for (int k = 0; k < 30; ++k) {
    many8 += "From " + std::to_string(k) + "\r\n\xE6\x97\xA5\r\n";
    many932 += "From " + std::to_string(k) + "\r\n\x93\xfa\r\n";
  }
  std::string tooMany8;
  for (int k = 0; k <= kMaxPages; ++k)
    tooMany8 += "From " + std::to_string(k) + "\r\n\xE6\x97\xA5\r\n";
  logs.Write("many8.log", many8);
  logs.Write("many932.log", many932);
  logs.Write("toomany8.log", tooMany8);
  struct Case {
    const char* what;
    std::string log;
    const char* read;
    bool cancel;
    std::string saved;  // after the paste of "From z" / 日
  };
  const Case cases[] = {
      {"CP932, a cancelled UTF-8 read", "From 1\r\n\x96\x7b\r\n", "many8.log", true,
       "From z\r\n\x93\xfa\r\n"},
      {"CP932, a UTF-8 read past the last page", "From 1\r\n\x96\x7b\r\n", "toomany8.log", false,
       "From z\r\n\x93\xfa\r\n"},
      {"UTF-8, a cancelled CP932 read",
       "\xEF\xBB\xBF"
       "From 1\r\n\xE6\x9C\xAC\r\n",
       "many932.log", true,
       "\xEF\xBB\xBF"
       "From z\r\n\xE6\x97\xA5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseDocument(s);
    Open("a.log", c.log);
    const TextEncoding encoding = PageStoreOf(s).Encoding();
    const bool bom = PageStoreOf(s).ByteOrderMark();
    DeleteArticle(s);
    ASSERT_EQ(s.pageCount, 0);
    platform.onDoEvents = [&](int) {
      if (c.cancel) s.pagingCancel = -1;
    };
    platform.messages.clear();
    EXPECT_EQ(InsertLogFile(s, Path(c.read)), -1);
    platform.onDoEvents = nullptr;
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(PageStoreOf(s).Encoding(), encoding);
    EXPECT_EQ(PageStoreOf(s).ByteOrderMark(), bom);
    PasteArticle(s, u"From z\n日\n");
    EXPECT_EQ(SaveLog(s, Path("a.log")), u"OK");
    EXPECT_EQ(Bytes("a.log"), c.saved);
  }
}

TEST_F(Utf8LogTest, ConvertedLinesThatFillTheirBufferAreReadIntoADocumentWhole) {
  // Lines of two-byte characters only, whose CP932 bytes fill the room the encoder made for
  // them exactly, so that their line end needs more.
  std::string utf8 = "From 1\r\n";
  std::u16string text = u"From 1\r\n";
  for (int length : {20, 40, 80, 160}) {
    for (int i = 0; i < length; ++i) utf8 += "\xE6\x9C\xAC";  // 本
    utf8 += "\r\n";
    text += std::u16string(static_cast<size_t>(length), u'本') + u"\r\n";
  }
  Open("a.log", "From 0\r\n");
  logs.Write("more8.log", utf8);
  ASSERT_EQ(InsertLogFile(s, Path("more8.log")), 0);
  EXPECT_EQ(AllTexts(), (std::vector<std::u16string>{u"From 0\r\n", text}));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Utf8LogTest, TextACp932DocumentCannotHoldFailsTheReadInto) {
  Open("a.log", Mailbox(1, 2));
  logs.Write("emoji.log", "From 8\r\nok\r\nFrom 9\r\n\xF0\x9F\x98\x80\r\n");
  const std::vector<std::u16string> before = AllTexts();
  EXPECT_EQ(InsertLogFile(s, Path("emoji.log")), -1);
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.LastMessage(),
            Path("emoji.log") +
                u"には、この文書の文字コード(Shift-JIS)で表せない文字があるため、読み込めません。");
  EXPECT_EQ(AllTexts(), before);
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Cp932);
  EXPECT_EQ(s.docState, DocState::Loaded);
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), Mailbox(1, 2));
}

TEST_F(Utf8LogTest, SearchFindsACharacterOutsideCp932AndClipsItsPage) {
  Open("a.log", kUtf8Log);
  s.findText = u"\U00020BB7";
  s.findMode = FindMode::Whole;
  FindArticle(s, FindScan::All);
  EXPECT_EQ(s.currentPage, 0);
  EXPECT_EQ(s.frmArticle.Article.SelStart, 16);
  EXPECT_EQ(s.frmArticle.Article.SelLength, 2);
  EXPECT_EQ(s.clipCount, 1);
  // The search's clip changes no byte of a save or an append.
  EXPECT_EQ(SaveClippedPages(s, Path("clips.log")), u"OK");
  EXPECT_EQ(Bytes("clips.log"), kUtf8Log.substr(0, kUtf8Log.find("From b")));
}

TEST_F(Utf8LogTest, APastedArticleIsStoredInUtf8) {
  // What the clipboard gives, characters CP932 lacks included, joins the document as UTF-8.
  Open("a.log", kUtf8Log);
  PasteArticle(s, u"From z\n\U0001F600 \u00E9\U00020BB7\n");
  EXPECT_EQ(s.currentPage, 1);
  EXPECT_EQ(TextAt(1), u"From z\r\n\U0001F600 \u00E9\U00020BB7\r\n");
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  const size_t b = kUtf8Log.find("From b");
  EXPECT_EQ(Bytes("b.log"), kUtf8Log.substr(0, b) +
                                "From z\r\n\xF0\x9F\x98\x80 \xC3\xA9\xF0\xA0\xAE\xB7\r\n" +
                                kUtf8Log.substr(b));
}

TEST_F(Utf8LogTest, AByteOrderMarkAloneIsSavedAgain) {
  Open("a.log", "\xEF\xBB\xBF");
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Utf8);
  EXPECT_EQ(SaveLog(s, Path("b.log")), u"OK");
  EXPECT_EQ(Bytes("b.log"), "\xEF\xBB\xBF");
}

TEST_F(Utf8LogTest, ANewDocumentIsCp932Again) {
  Open("a.log", "\xEF\xBB\xBF" + kUtf8Log);
  EXPECT_TRUE(PageStoreOf(s).ByteOrderMark());
  CloseDocument(s);
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Cp932);
  EXPECT_FALSE(PageStoreOf(s).ByteOrderMark());
  Open("b.log", Mailbox(1, 1));
  EXPECT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Cp932);
  EXPECT_EQ(SaveLog(s, Path("c.log")), u"OK");
  EXPECT_EQ(Bytes("c.log"), Mailbox(1, 1));
}

}  // namespace
}  // namespace bextu

#include "paging/log_follow.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "paging/pager.h"
#include "paging_fixture.h"
#include "platform/byte_digest.h"
#include "platform/text_codec.h"
#include "support/page_bytes.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

// A page as the document holds it: text, header length, clip mark and the bytes stored.
struct StoredPage {
  std::u16string text;
  int16_t headerLength;
  ClipMark clip;
  std::string bytes;
  bool operator==(const StoredPage&) const = default;
};

void PrintTo(const StoredPage& p, std::ostream* os) {
  *os << "{\"" << U16ToUtf8(p.text).substr(0, 60) << "\", " << p.headerLength << ", "
      << static_cast<int>(p.clip) << ", " << p.bytes.size() << " bytes}";
}

std::vector<StoredPage> PagesOf(AppState& s) {
  std::vector<StoredPage> pages;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    StoredPage page;
    EXPECT_EQ(FetchPage(s, p), 0);
    page.text = s.articleText;
    page.headerLength = s.headerLength;
    page.clip = s.clipFlag;
    EXPECT_EQ(PageBytes(s, p, page.bytes), 0);
    pages.push_back(std::move(page));
  }
  return pages;
}

// A log in the shape nets give: mailbox articles with every kind of line end, two-byte text,
// an article long enough to be cut by the byte limit and one cut by the line limit.
std::u16string SampleText() {
  std::u16string text = u"前書き\r\n\r\nFrom a@x Mon\nSubject: テスト\n\n本文の一行目ＡＢＣ\r\n";
  text += u"From b@y Tue\r二行目\r三行目\r\nFrom c@z Wed\r\n";
  for (int i = 0; i < 330; ++i)
    text += u"長い記事の行です、全角で二十文字ほどあります。" + DecimalText(i) + u"\n";
  text += u"From d@w Thu\n";
  for (int i = 0; i < 420; ++i) text += u"l\r\n";
  text += u"From e@v Fri\r\n終わり\r\n";
  return text;
}

std::string Encoded(TextEncoding encoding, std::u16string_view text) {
  std::string bytes;
  EXPECT_TRUE(EncodeText(encoding, text, bytes));
  return bytes;
}

std::string Repeated(std::string_view piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

class LogFollowTest : public PagingTest {
 protected:
  std::filesystem::path LogPath() const { return dir / "follow.log"; }

  void Append(std::string_view bytes) const {
    std::ofstream out(LogPath(), std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Writes `first` as the log, reads it into the document and starts following it.
  void ReadAndFollow(std::string_view first) {
    WriteBytes("follow.log", std::string(first));
    int16_t position = 0;
    LogRead read;
    ASSERT_EQ(ReadLogFile(s, PathOf("follow.log"), position, &read), 0);
    ASSERT_EQ(follower->Open(LogPath(), read.identity, PageStoreOf(s).Encoding(),
                             PageStoreOf(s).ByteOrderMark()),
              0);
  }

  // The pages of the log as it is now, read at once into a document of their own.
  std::vector<StoredPage> WholeRead() {
    FakePlatform otherPlatform;
    AppState other(otherPlatform);
    SetDefaultSettings(other);
    other.nets = s.nets;
    CloseDocument(other);
    other.tempDir = temp.folder();
    int16_t position = 0;
    EXPECT_EQ(ReadLogFile(other, PathOf("follow.log"), position), 0);
    std::vector<StoredPage> pages = PagesOf(other);
    ResetPageStore(other);
    return pages;
  }

  std::unique_ptr<LogFollower> follower = std::make_unique<LogFollower>();
};

TEST_F(LogFollowTest, AReadTellsTheDigestOfItsBytesAndWhetherTheyWereAllAscii) {
  // ASCII for longer than the first block and the bytes that decide an encoding, and long enough
  // to be read ahead on threads where several processors may run.
  const std::string longAscii = "From a\r\n" + std::string(5 << 20, 'x') + "\r\n";
  struct Case {
    const char* name;
    std::string log;
    bool ascii;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"short ASCII", "From a\r\none\r\n", true},
      {"long ASCII", longAscii, true},
      {"long ASCII, then CP932", longAscii + "\x93\xFA\r\n", false},
      {"ASCII after a byte-order mark",
       "\xEF\xBB\xBF"
       "From a\r\n",
       false},
      {"UTF-8 at once", "From \xE6\x97\xA5\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("read.log", c.log);
    int16_t position = 0;
    LogRead read;
    ASSERT_EQ(ReadLogFile(s, PathOf("read.log"), position, &read), 0);
    ByteDigest digest;
    digest.Add(c.log);
    EXPECT_EQ(read.identity, *IdentityAt(dir / "read.log"));
    EXPECT_EQ(read.digest, digest.Value());
    EXPECT_EQ(read.ascii, c.ascii);
    CloseDocument(s);
  }
}

TEST_F(LogFollowTest, PagesFollowedInPiecesAreThePagesOfTheWholeLog) {
  const std::u16string text = SampleText();
  for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8}) {
    const std::string log = Encoded(encoding, text);
    auto at = [&log, encoding](std::u16string_view part) {
      const size_t found = log.find(Encoded(encoding, part));
      EXPECT_NE(found, std::string::npos);
      return found;
    };
    const size_t start = at(u"From a");              // after the first non-ASCII lines
    const size_t two = at(u"テスト") + 1;            // inside a character
    const size_t crLf = at(u"\r\nFrom b") + 1;       // between CR and LF
    const size_t from = at(u"From b") + 3;           // inside a separator
    const size_t afterFrom = at(u"From c");          // at a line start
    const size_t longArticle = at(u"From d") - 700;  // inside the long article
    const size_t lines = at(u"l\r\nFrom e") - 1;     // after the 401st line
    std::vector<std::vector<size_t>> cuts = {
        {two},
        {crLf},
        {from},
        {afterFrom},
        {two, crLf, from, afterFrom, longArticle, lines},
        {crLf + 1, longArticle, longArticle + 1, lines + 1},
        {log.size() - 5},
        {log.size() - 2, log.size() - 1},
    };
    // A read that ends inside a UTF-8 character takes the log as CP932, as a read of that file
    // at once does, and following keeps the document's encoding: those cuts come after the start.
    if (encoding == TextEncoding::Utf8) {
      for (std::vector<size_t>& cut : cuts) cut.insert(cut.begin(), start);
    }
    for (const std::vector<size_t>& cut : cuts) {
      testing::Message trace;
      trace << "encoding " << static_cast<int>(encoding) << ", " << log.size() << " bytes cut at";
      for (size_t c : cut) trace << " " << c;
      SCOPED_TRACE(trace);
      CloseDocument(s);
      follower = std::make_unique<LogFollower>();
      ReadAndFollow(log.substr(0, cut.front()));
      for (size_t i = 0; i < cut.size(); ++i) {
        const size_t end = i + 1 < cut.size() ? cut[i + 1] : log.size();
        Append(log.substr(cut[i], end - cut[i]));
        ASSERT_EQ(follower->Check(s), FollowStop::None);
      }
      const std::vector<StoredPage> whole = WholeRead();
      EXPECT_EQ(whole.size(), 8u);  // both limits and every separator cut the log
      EXPECT_EQ(PagesOf(s), whole);
      EXPECT_EQ(PageStoreOf(s).Encoding(), encoding);
    }
  }
}

TEST_F(LogFollowTest, ALineShowsOnlyWhenItsEndHasCome) {
  ReadAndFollow("From a\r\none\r\n");
  struct Step {
    std::string bytes;
    std::u16string lastPage;  // as shown after the check
  };
  const std::string split = EncodeCp932(u"二");
  const std::vector<Step> steps = {
      {"abc", u"From a\r\none\r\n"},
      {"def\r", u"From a\r\none\r\n"},  // the CR may be the first half of a CR LF
      {"\n" + split.substr(0, 1), u"From a\r\none\r\nabcdef\r\n"},
      {split.substr(1) + "\rnext", u"From a\r\none\r\nabcdef\r\n二\r\n"},  // CR alone
      {"\nFrom b\n", u"From b\r\n"},
  };
  for (const Step& step : steps) {
    Append(step.bytes);
    ASSERT_EQ(follower->Check(s), FollowStop::None);
    int16_t last = s.lastPage;
    ASSERT_EQ(FetchPage(s, last), 0);
    EXPECT_EQ(s.articleText, step.lastPage);
  }
  EXPECT_EQ(PagesOf(s), WholeRead());
}

TEST_F(LogFollowTest, TheLineAReadEndedInIsTakenAgainWhole) {
  const std::string split = EncodeCp932(u"漢字");
  struct Case {
    std::string first, rest;
  };
  const std::vector<Case> cases = {
      {"From a\r\nbody", " goes on\r\n"},
      {"From a\r\n" + split.substr(0, 3), split.substr(3) + "\r\n"},  // a character cut in two
      {"From a\r\nline\r", "\nnext\r\n"},                             // CR, then its LF
      {"From a\r\nline\r", "next\r\n"},                               // CR alone
      {"From a\r\nFro", "m b\r\nsecond\r\n"},     // the line becomes a separator
      {"From a\r\nbody\r\nFrom b", "\r\nx\r\n"},  // the line began its page
      {"Fro", "m b\r\n"},                         // the log's only line
      // An empty line, its CR at the very end, alone on its page: the log's only line, or one
      // that the line limit put on a page of its own. The lines after it fill the page to the
      // limit, which counts it once.
      {"\r", "\n" + Repeated("l\r\n", kPageLineLimit)},
      {"From a\r\n" + Repeated("l\r\n", kPageLineLimit) + "\r",
       "\n" + Repeated("l\r\n", kPageLineLimit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    CloseDocument(s);
    follower = std::make_unique<LogFollower>();
    ReadAndFollow(c.first);
    ASSERT_EQ(follower->Check(s), FollowStop::None);
    Append(c.rest);
    ASSERT_EQ(follower->Check(s), FollowStop::None);
    EXPECT_EQ(PagesOf(s), WholeRead());
  }
}

TEST_F(LogFollowTest, AnEditedLastPageKeepsItsTextAndTheReadsLastLineFollowsWhole) {
  // The page edited since the read ends in the line the read ended in, but other text comes
  // before it in that line: the page is not that line's, and stays as edited.
  struct Case {
    std::u16string edited, last;
  };
  const std::vector<Case> cases = {
      {u"Xbody\r\n", u"Xbody\r\nbody goes on\r\n"},
      {u"XYbody\r\n", u"XYbody\r\nbody goes on\r\n"},
      {u"X\r\nbody\r\n", u"X\r\nbody goes on\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U16ToUtf8(c.edited));
    CloseDocument(s);
    follower = std::make_unique<LogFollower>();
    WriteBytes("follow.log", "From a\r\nbody");
    int16_t position = 0;
    LogRead read;
    ASSERT_EQ(ReadLogFile(s, PathOf("follow.log"), position, &read), 0);
    position = s.lastPage;
    ASSERT_EQ(FetchPage(s, position), 0);
    s.articleText = c.edited;
    ASSERT_EQ(StorePage(s, position), 0);
    ASSERT_EQ(follower->Open(LogPath(), read.identity, PageStoreOf(s).Encoding(),
                             PageStoreOf(s).ByteOrderMark()),
              0);
    Append(" goes on\r\n");
    ASSERT_EQ(follower->Check(s), FollowStop::None);
    const std::vector<StoredPage> pages = PagesOf(s);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].text, c.last);
    EXPECT_EQ(pages[0].bytes, U16ToUtf8(c.last));
  }
}

TEST_F(LogFollowTest, AWholeCheckTakesTheLastLineWithoutItsEnd) {
  ReadAndFollow("From a\r\n");
  Append("x\r\npartial");
  ASSERT_EQ(follower->Check(s), FollowStop::None);
  EXPECT_EQ(PagesOf(s).back().text, u"From a\r\nx\r\n");
  ASSERT_EQ(follower->Check(s, true), FollowStop::None);
  EXPECT_EQ(PagesOf(s), WholeRead());
}

TEST_F(LogFollowTest, TheLastPageKeepsItsClipAndTheNewPagesHaveNone) {
  ReadAndFollow("From a\r\none\r\n");
  int16_t p = 0;
  ASSERT_EQ(FetchPage(s, p), 0);
  s.clipFlag = ClipMark::Clipped;
  ASSERT_EQ(StoreClipFlag(s, p), 0);
  s.clipCount = 1;
  Append("two\r\nFrom b\r\nthree\r\n");
  ASSERT_EQ(follower->Check(s), FollowStop::None);
  const std::vector<StoredPage> pages = PagesOf(s);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].text, u"From a\r\none\r\ntwo\r\n");
  EXPECT_EQ(pages[0].clip, ClipMark::Clipped);
  EXPECT_EQ(pages[1].clip, ClipMark::None);
  EXPECT_EQ(s.clipCount, 1);
  EXPECT_TRUE(follower->Changed());
  EXPECT_EQ(follower->FirstChanged(), 0);
}

TEST_F(LogFollowTest, ACheckWithNothingNewChangesNothing) {
  ReadAndFollow("From a\r\n");
  ASSERT_EQ(follower->Check(s), FollowStop::None);
  EXPECT_FALSE(follower->Changed());
  Append("half");
  ASSERT_EQ(follower->Check(s), FollowStop::None);
  EXPECT_FALSE(follower->Changed());
}

TEST_F(LogFollowTest, ACutShortReplacedOrDeletedLogStopsWithThePagesKept) {
  struct Case {
    const char* name;
    FollowStop stop;
  };
  const std::filesystem::path log = dir / "follow.log";
  const std::vector<Case> cases = {
      {"truncate", FollowStop::Truncated}, {"rewrite", FollowStop::Truncated},
      {"rotate", FollowStop::Replaced},    {"move", FollowStop::Replaced},
      {"delete", FollowStop::Deleted},     {"recreate", FollowStop::Deleted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDocument(s);
    follower = std::make_unique<LogFollower>();
    ReadAndFollow("From a\r\none\r\nFrom b\r\ntwo\r\n");
    Append("three\r\nhalf");
    const std::string name = c.name;
    if (name == "truncate") {
      std::filesystem::resize_file(log, 0);
    } else if (name == "rewrite") {
      // Cut and written again, longer than before, between two checks.
      std::filesystem::resize_file(log, 0);
      Append(std::string(64, 'x') + "\r\n");
    } else if (name == "rotate" || name == "move") {
      std::filesystem::rename(log, dir / "follow.log.1");
      if (name == "rotate") WriteBytes("follow.log", "");
    } else {
      std::filesystem::remove(log);
      if (name == "recreate")
        WriteBytes("follow.log", "From a\r\none\r\nFrom b\r\ntwo\r\nthree\r\nhalf");
    }
    ASSERT_EQ(follower->Check(s), c.stop);
    const std::vector<StoredPage> pages = PagesOf(s);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].text, u"From a\r\none\r\n");
    // What was read before the change is kept, the line without its end too.
    const bool readFirst =
        name == "rotate" || name == "move" || name == "delete" || name == "recreate";
    EXPECT_EQ(pages[1].text,
              readFirst ? u"From b\r\ntwo\r\nthree\r\nhalf\r\n" : u"From b\r\ntwo\r\n");
    std::filesystem::remove(dir / "follow.log.1");
  }
}

TEST_F(LogFollowTest, OpenRefusesAFileThatIsNoLongerTheOneRead) {
  WriteBytes("follow.log", "From a\r\none\r\n");
  int16_t position = 0;
  LogRead read;
  ASSERT_EQ(ReadLogFile(s, PathOf("follow.log"), position, &read), 0);
  std::filesystem::rename(LogPath(), dir / "old.log");
  WriteBytes("follow.log", "From a\r\none\r\n");
  EXPECT_EQ(follower->Open(LogPath(), read.identity, TextEncoding::Cp932, false), kNotAsRead);
  FileIdentity shorter = *IdentityAt(LogPath());
  shorter.size += 1;
  EXPECT_EQ(follower->Open(LogPath(), shorter, TextEncoding::Cp932, false), kNotAsRead);
}

TEST_F(LogFollowTest, The5001stPageStopsFollowingWithEveryPageKept) {
  std::string log;
  for (int k = 0; k < 4999; ++k) log += "From " + std::to_string(k) + "\r\n";
  ReadAndFollow(log);
  ASSERT_EQ(s.pageCount, 4999);
  Append("From 4999\r\nbody\r\n");
  ASSERT_EQ(follower->Check(s), FollowStop::None);
  EXPECT_EQ(s.pageCount, 5000);
  Append("more body\r\n");
  ASSERT_EQ(follower->Check(s), FollowStop::None);
  EXPECT_EQ(PagesOf(s), WholeRead());
  Append("From 5000\r\nlost\r\n");
  EXPECT_EQ(follower->Check(s), FollowStop::PageLimit);
  EXPECT_EQ(s.pageCount, 5000);
  int16_t last = s.lastPage;
  ASSERT_EQ(FetchPage(s, last), 0);
  EXPECT_EQ(s.articleText, u"From 4999\r\nbody\r\nmore body\r\n");
}

TEST_F(LogFollowTest, ALogAsciiSoFarTakesTheEncodingItsFirstOtherBytesTell) {
  const std::string japanese = Encoded(TextEncoding::Utf8, u"件名：テスト\r\n本文\r\n");
  struct Case {
    std::string first, rest;
    TextEncoding encoding;
  };
  const std::vector<Case> cases = {
      {"", "From a\r\n" + japanese, TextEncoding::Utf8},
      {"From a\r\nascii\r\n", japanese, TextEncoding::Utf8},
      {"", std::string(kUtf8Bom) + "From a\r\n", TextEncoding::Utf8},
      {"From a\r\n", EncodeCp932(u"件名：テスト\r\n"), TextEncoding::Cp932},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    CloseDocument(s);
    follower = std::make_unique<LogFollower>();
    ReadAndFollow(c.first);
    Append(c.rest);
    ASSERT_EQ(follower->Check(s), FollowStop::None);
    EXPECT_EQ(PageStoreOf(s).Encoding(), c.encoding);
    EXPECT_EQ(PagesOf(s), WholeRead());
  }
}

TEST_F(LogFollowTest, AByteOrderMarkStaysOutOfTheFirstLine) {
  ReadAndFollow(std::string(kUtf8Bom) + Encoded(TextEncoding::Utf8, u"前"));
  ASSERT_EQ(PageStoreOf(s).Encoding(), TextEncoding::Utf8);
  Append(Encoded(TextEncoding::Utf8, u"書き\r\nFrom a\r\n"));
  ASSERT_EQ(follower->Check(s), FollowStop::None);
  EXPECT_EQ(PagesOf(s), WholeRead());
  EXPECT_EQ(PagesOf(s).front().text, u"前書き\r\n");
}

}  // namespace
}  // namespace bextu

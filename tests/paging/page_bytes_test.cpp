#include <string>
#include <string_view>
#include <vector>

#include "paging/page_store.h"
#include "paging_fixture.h"
#include "platform/cp932.h"
#include "support/page_bytes.h"
#include "support/page_records.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

using PageBytesTest = PagingTest;

// A page read from a log gives its file's bytes, CP932 or not; a page stored from text gives the
// text's encoding; a page longer than a record comes from the overflow area.
TEST_F(PageBytesTest, GivesEachPagesStoredBytes) {
  const std::string log = "From a\r\n\x93\xfa\x96\x7b\r\nx\x80\xfd\x82\r\n";
  WriteBytes("a.log", log);
  int16_t position = 0;
  ASSERT_EQ(ReadLogFile(s, PathOf("a.log"), position), 0);
  const std::u16string edited = u"From b\r\n本文 \U0001F600\r\n";
  ASSERT_EQ(Commit(position, edited), 0);
  const std::u16string longText = std::u16string(9000, u'あ') + u"\r\n";
  ASSERT_EQ(Commit(position, longText), 0);
  ASSERT_EQ(s.pageCount, 3);

  const std::string expected[] = {log, EncodeCp932(edited), EncodeCp932(longText)};
  for (int16_t p = 0; p < 3; ++p) {
    std::string bytes = "kept";
    EXPECT_EQ(PageBytes(s, p, bytes), 0);
    EXPECT_EQ(bytes, "kept" + expected[p]) << p;
    EXPECT_EQ(bytes.substr(4), EncodeCp932(TextAt(p))) << p;
  }
}

TEST_F(PageBytesTest, LeavesThePageBufferAndTheCacheAlone) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"From 1\r\n"), 0);
  ASSERT_EQ(Commit(position, u"From 2\r\n"), 0);
  EXPECT_EQ(TextAt(0), u"From 1\r\n");
  const auto cache = PageStoreOf(s).cache().Records();
  std::string bytes;
  EXPECT_EQ(PageBytes(s, 1, bytes), 0);
  EXPECT_EQ(bytes, "From 2\r\n");
  EXPECT_EQ(s.articleText, u"From 1\r\n");
  EXPECT_EQ(PageStoreOf(s).cache().Records(), cache);
  EXPECT_EQ(PageBytes(s, 2, bytes), -1);
}

// A text longer than a record comes in pieces of at most 1 MiB, which put together are its bytes.
TEST_F(PageBytesTest, ALongPageComesInPieces) {
  int16_t position = 0;
  const std::u16string longText = std::u16string(700000, u'あ') + u"\r\n";
  ASSERT_EQ(Commit(position, longText), 0);
  std::string bytes;
  std::vector<size_t> pieces;
  EXPECT_EQ(PageBytes(s, 0, bytes, &pieces), 0);
  EXPECT_EQ(bytes, EncodeCp932(longText));
  EXPECT_EQ(pieces, (std::vector<size_t>{size_t{1} << 20, 1400002 - (size_t{1} << 20)}));

  // A sink's failure stops the reading and is the result.
  int calls = 0;
  EXPECT_EQ(ReadPageBytes(s, 0, [&](std::string_view) { return ++calls, 28; }), 28);
  EXPECT_EQ(calls, 1);
}

// A long page fetched keeps its bytes in the overflow file, not beside its text, and has them read
// back before its record's long text is written over: a page stored after its removal keeps the
// bytes of its lines also when a log's page went into its record in between.
TEST_F(PageBytesTest, ALongPageKeepsItsLinesBytesThroughAWriteOverItsRecord) {
  const std::string nec = "\xed\x40\r\n";
  const auto commitBytes = [&](int16_t& position, const std::string& bytes) {
    s.articleBytes = {bytes, static_cast<int64_t>(DecodeCp932(bytes).size()), true};
    const int16_t result = CommitPage(s, position);
    s.articleBytes = {};
    return result;
  };
  int16_t position = 0;
  ASSERT_EQ(commitBytes(position, "From a\r\n" + nec + std::string(kRecordTextSize, 'x') + "\r\n"),
            0);
  const int16_t record = s.pageOrder[0];
  position = 0;
  ASSERT_EQ(RemovePage(s, position), 0);
  ASSERT_EQ(PageStoreOf(s).encoder().WaitingRecord(), record);
  KeptPageHold hold(s);
  const std::string other = "From b\r\n" + std::string(kRecordTextSize, 'y') + "\r\n";
  position = 0;
  ASSERT_EQ(commitBytes(position, other), 0);
  ASSERT_EQ(s.pageOrder[0], record);
  ASSERT_EQ(Commit(position, u"From c\r\n\u7e8a\r\n"), 0);
  std::string bytes;
  EXPECT_EQ(PageBytes(s, 0, bytes), 0);
  EXPECT_EQ(bytes, other);
  bytes.clear();
  EXPECT_EQ(PageBytes(s, 1, bytes), 0);
  EXPECT_EQ(bytes, "From c\r\n" + nec);
}

TEST_F(PageBytesTest, GivesEachPagesStoredClipMark) {
  int16_t position = 0;
  EXPECT_EQ(StoredClipFlag(s, 0), ClipMark::None) << "no pages";
  ASSERT_EQ(Commit(position, u"From 1\r\n", ClipMark::Clipped), 0);
  ASSERT_EQ(Commit(position, u"From 2\r\n"), 0);
  ASSERT_EQ(Commit(position, u"From 3\r\n", ClipMark::Found), 0);
  position = 1;
  ASSERT_EQ(FetchPage(s, position), 0);
  s.clipFlag = ClipMark::Clipped;
  ASSERT_EQ(StoreClipFlag(s, 1), 0);
  s.clipFlag = ClipMark::None;
  const auto cache = PageStoreOf(s).cache().Records();
  EXPECT_EQ(StoredClipFlag(s, 0), ClipMark::Clipped);
  EXPECT_EQ(StoredClipFlag(s, 1), ClipMark::Clipped);
  EXPECT_EQ(StoredClipFlag(s, 2), ClipMark::Found);
  EXPECT_EQ(StoredClipFlag(s, 3), ClipMark::None) << "no such page";
  EXPECT_EQ(s.clipFlag, ClipMark::None);
  EXPECT_EQ(PageStoreOf(s).cache().Records(), cache);
}

// IBM's 纊 is ED40 (NEC's copy) or FA5C (IBM's own, which encoding writes); ≒ is 8790 or 81E0.
// Lines of one text under different codes each keep their own bytes after an edit elsewhere on
// the page, next to them too: unchanged lines are matched to the old ones in order, an edited
// line standing in the place of the line it was.
TEST_F(PageBytesTest, LinesOfOneTextKeepEachTheirOwnCode) {
  const std::string nec = "\xed\x40\r\n";
  const std::string ibm = "\xfa\x5c\r\n";
  const std::string nearly = "\x87\x90\r\n";
  const std::string head = "From a\r\n";
  struct Case {
    const char* name;
    std::string log;
    std::u16string edited;  // the page's text after the edit
    std::string stored;
  };
  const std::u16string kou = u"\u7e8a\r\n";
  const std::u16string from = u"From a\r\n";
  const Case cases[] = {
      {"NEC first", head + nec + "old\r\n" + ibm, from + kou + u"new\r\n" + kou,
       head + nec + "new\r\n" + ibm},
      {"IBM first", head + ibm + "old\r\n" + nec, from + kou + u"new\r\n" + kou,
       head + ibm + "new\r\n" + nec},
      {"first removed", head + nec + "old\r\n" + ibm, from + u"old\r\n" + kou,
       head + "old\r\n" + ibm},
      {"copied", head + nec + "old\r\n", from + kou + u"old\r\n" + kou,
       head + nec + "old\r\n" + nec},
      {"NEC edited, IBM beside it", head + nec + ibm, from + u"\u7e8ax\r\n" + kou,
       head + "\xfa\x5cx\r\n" + ibm},
      {"IBM edited, NEC beside it", head + ibm + nec, from + u"\u7e8ax\r\n" + kou,
       head + "\xfa\x5cx\r\n" + nec},
      {"the second edited", head + nec + ibm, from + kou + u"\u7e8ax\r\n",
       head + nec + "\xfa\x5cx\r\n"},
      {"the middle one edited", head + nec + ibm + nec, from + kou + u"x\r\n" + kou,
       head + nec + "x\r\n" + nec},
      {"two edited before two", head + nec + ibm + ibm + nec, from + u"x\r\ny\r\n" + kou + kou,
       head + "x\r\ny\r\n" + ibm + nec},
      {"a line put in before them", head + nec + ibm, from + u"new\r\n" + kou + kou,
       head + "new\r\n" + nec + ibm},

      {"two characters", head + nearly + nec + ibm + "\x81\xe0\r\n",
       from + u"≒\r\n" + kou + kou + u"≒\r\nnew\r\n",
       head + nearly + nec + ibm + "\x81\xe0\r\nnew\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPageStore(s);
    WriteBytes("two.log", c.log);
    int16_t position = 0;
    ASSERT_EQ(ReadLogFile(s, PathOf("two.log"), position), 0);
    ASSERT_EQ(s.pageCount, 1);
    position = 0;
    ASSERT_EQ(FetchPage(s, position), 0);
    s.articleText = c.edited;
    ASSERT_EQ(StorePage(s, position), 0);
    EXPECT_EQ(StoredBytes(s, 0), c.stored);
  }
}

}  // namespace
}  // namespace bextu

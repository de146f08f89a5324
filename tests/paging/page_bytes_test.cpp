#include <string>

#include "paging/page_store.h"
#include "paging/pager.h"
#include "paging_fixture.h"
#include "platform/cp932.h"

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
    EXPECT_EQ(ReadPageBytes(s, p, bytes), 0);
    EXPECT_EQ(bytes, "kept" + expected[p]) << p;
    EXPECT_EQ(bytes.substr(4), EncodeCp932(TextAt(p))) << p;
  }
}

TEST_F(PageBytesTest, LeavesThePageBufferAndTheCacheAlone) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"From 1\r\n"), 0);
  ASSERT_EQ(Commit(position, u"From 2\r\n"), 0);
  EXPECT_EQ(TextAt(0), u"From 1\r\n");
  const auto cache = s.store.cacheRecord;
  std::string bytes;
  EXPECT_EQ(ReadPageBytes(s, 1, bytes), 0);
  EXPECT_EQ(bytes, "From 2\r\n");
  EXPECT_EQ(s.articleText, u"From 1\r\n");
  EXPECT_EQ(s.store.cacheRecord, cache);
  EXPECT_EQ(ReadPageBytes(s, 2, bytes), -1);
}

}  // namespace
}  // namespace bextu

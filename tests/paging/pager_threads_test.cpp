// A log large enough to be read ahead on threads pages exactly as it does on one processor, where
// it is read on the caller's thread alone, and its pages are its lines each ended by CR LF: the
// same pages with the same header lengths, texts and stored bytes, whatever its text and line
// ends, and wherever the blocks are cut among them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "paging/log_lines.h"
#include "paging/pager.h"
#include "paging_fixture.h"
#include "support/one_processor.h"
#include "support/page_bytes.h"
#include "support/split_log.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

struct Page {
  int16_t headerLength;
  std::u16string text;
  std::string bytes;
  bool operator==(const Page&) const = default;
};

struct LogKind {
  const char* name;
  std::string_view fill;               // repeated to make each line
  std::vector<std::string_view> ends;  // the lines' ends, in turn
};

const LogKind kLogKinds[] = {
    {"cp932_lf", "\x93\xfa\x96\x7b abc", {"\n"}},
    {"cp932_cr", "\x93\xfa\x96\x7b abc", {"\r"}},
    {"cp932_crlf", "\x93\xfa\x96\x7b abc", {"\r\n"}},
    {"cp932_mixed", "\x93\xfa\x96\x7b abc", {"\r\n", "\n", "\r", "\n", "\n"}},
    {"utf8_lf", "\xe6\x97\xa5\xe6\x9c\xac def", {"\n"}},
    {"utf8_mixed", "\xe6\x97\xa5\xe6\x9c\xac def", {"\n", "\r\n", "\r"}},
};

void PrintTo(const LogKind& kind, std::ostream* os) {
  *os << kind.name;
}

class PagerThreadsTest : public PagingTest, public ::testing::WithParamInterface<LogKind> {
 protected:
  // A mailbox of lines of many lengths, past the size read ahead on threads, so that the blocks
  // are cut at every kind of place; its last line has no line end.
  static std::string Log(const LogKind& kind) {
    std::string log;
    for (size_t i = 0; log.size() < static_cast<size_t>(kThreadedBytes) + 300000; ++i) {
      std::string line = i % 61 == 0 ? "From someone" : "";
      while (line.size() < (i * 37) % 211) line += kind.fill;
      log += line + std::string(kind.ends[i % kind.ends.size()]);
    }
    return log + "last";
  }

  // The pages of the log `name` paged into the emptied document.
  std::vector<Page> Paged(const std::string& name) {
    CloseDocument(s);
    int16_t position = 0;
    EXPECT_EQ(ReadLogFile(s, PathOf(name), position), 0);
    std::vector<Page> pages;
    for (int16_t p = 0; p <= s.lastPage; ++p) {
      const std::u16string text = TextAt(p);
      std::string bytes;
      EXPECT_EQ(PageBytes(s, p, bytes), 0);
      pages.push_back({s.headerLength, text, bytes});
    }
    return pages;
  }
};

TEST_P(PagerThreadsTest, ThreadsPageAsOneProcessorDoes) {
  const std::string log = Log(GetParam());
  WriteBytes("a.log", log);
  std::vector<Page> alone;
  {
    const OneProcessor one;
    if (!one.Held()) GTEST_SKIP() << "cannot keep the test on one processor";
    alone = Paged("a.log");
  }
  const std::vector<Page> threaded = Paged("a.log");
  ASSERT_GT(alone.size(), 100u);
  ASSERT_EQ(threaded.size(), alone.size());
  for (size_t p = 0; p < alone.size(); ++p) ASSERT_EQ(threaded[p], alone[p]) << "page " << p;
  // And the pages are the log's lines, each ended by CR LF.
  std::string lines;
  for (const LogLine<char>& line : SplitLog(std::string_view(log))) lines += line.text + "\r\n";
  std::string stored;
  for (const Page& page : threaded) stored += page.bytes;
  EXPECT_TRUE(stored == lines);
  EXPECT_TRUE(platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PagerThreadsTest, ::testing::ValuesIn(kLogKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bextu

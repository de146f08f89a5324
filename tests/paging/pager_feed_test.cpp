// The pager reading a log gives the pages, page-file records and yields that feeding its lines one
// by one gives, and takes a separator pattern changed during a yield from the next line on.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "paging/log_blocks.h"
#include "paging/page_record.h"
#include "paging/pager.h"
#include "paging_fixture.h"
#include "support/split_log.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

// A page as fetched.
struct Page {
  std::u16string text;
  int16_t headerLength;
  ClipMark clip;
  bool operator==(const Page&) const = default;
};

// The pager's state at a yield.
struct YieldState {
  int16_t lastPage;
  int16_t lineCount;
  int16_t headerLength;
  int16_t headerLinesLeft;
  int64_t bufferUnits;
  bool operator==(const YieldState&) const = default;
};

void PrintTo(const Page& p, std::ostream* os) {
  *os << "{" << p.text.size() << " units \"" << U16ToUtf8(p.text.substr(0, 40)) << "\", "
      << p.headerLength << ", " << static_cast<int>(p.clip) << "}";
}

void PrintTo(const YieldState& y, std::ostream* os) {
  *os << "{page " << y.lastPage << ", lines " << y.lineCount << ", header " << y.headerLength
      << ", left " << y.headerLinesLeft << ", units " << y.bufferUnits << "}";
}

// The lines of a text without their ends.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  for (LogLine<char16_t>& line : SplitLog(text)) lines.push_back(std::move(line.text));
  return lines;
}

// A log of about `bytes` bytes in CP932 (every character in its one form, so that its text
// encodes to it again) with every kind of line the pager tells apart: separators of each
// pattern, header counts and header ends, near misses, long lines past the page's byte limit,
// runs past its line limit, a line long enough to be read as a block of its own, empty lines and
// every line end.
std::string MixedLog(size_t bytes) {
  const std::u16string words[] = {u"今日は良い天気ですね。",
                                  u"ｶﾀｶﾅ",
                                  u"28800bps",
                                  u"　全角",
                                  u"漢字コード",
                                  u"text",
                                  u"---",
                                  u"From",
                                  u"12/34"};
  const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\n", "\r"};
  std::string log;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int message = 0; log.size() < bytes; ++message) {
    std::u16string line;
    switch (next(12)) {
      case 0:
        line = u"From user" + DecimalText(message) + u"@example.jp  Sat Jun  1";
        break;
      case 1:
        line = u"#" + DecimalText(message);  // a separator with three header lines
        break;
      case 2:
        line = u"From　full-width blank";  // a separator too
        break;
      case 3:
        line = next(2) ? u"Fro" : u"From:";  // near misses
        break;
      case 4:
        line = DecimalText(next(100)) + u"/" + DecimalText(next(100)) + u" dated";
        break;
      default:
        break;
    }
    const uint32_t body = next(6) == 0 ? 450 : next(30);
    for (uint32_t i = 0; i <= body; ++i) {
      if (i > 0) {
        line.clear();
        const uint32_t count = next(10) == 0 ? 700 : next(8);
        for (uint32_t w = 0; w < count; ++w) line += words[next(std::size(words))];
      }
      log += EncodeCp932(line);
      log += ends[next(std::size(ends))];
    }
    if (message == 40) log += std::string(kLongLineBytes + 100, 'y') + "\r\n";
  }
  log += "From the end\r\nlast line without an end";
  return log;
}

class PagerFeedTest : public PagingTest {
 protected:
  PagerFeedTest() {
    s.nets.separator[0][s.currentNet] = u"From ";
    s.nets.separator[2][s.currentNet] = u"#$l3";
    s.nets.separator[4][s.currentNet] = u"$n/$n";
    platform.onDoEvents = [this](int) {
      yields.push_back({s.lastPage, s.lineCount, s.headerLength, s.headerLinesLeft,
                        s.articleBytes.valid ? s.articleBytes.units
                                             : static_cast<int64_t>(s.articleText.size())});
    };
  }

  std::vector<Page> Pages() {
    std::vector<Page> pages;
    for (int16_t p = 0; p <= s.lastPage; ++p) {
      EXPECT_EQ(FetchPage(s, p), 0);
      pages.push_back({s.articleText, s.headerLength, s.clipFlag});
    }
    return pages;
  }

  // The page file's records, as far as the pages reach.
  std::string Records() {
    std::string file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
    file.resize(std::min(file.size(), static_cast<size_t>(RecordOffset(s.pageCount))));
    return file;
  }

  // Feeds `lines` as a read would and commits the last page.
  void Feed(const std::vector<std::u16string>& lines) {
    StartPage(s);
    s.clipFlag = ClipMark::None;
    int16_t position = 0;
    for (const std::u16string& line : lines) ASSERT_EQ(FeedLine(s, position, line), 0);
    if (!s.articleText.empty()) {
      ASSERT_EQ(CommitPage(s, position), 0);
    }
  }

  std::vector<YieldState> yields;
};

TEST_F(PagerFeedTest, ReadingALogGivesThePagesOfFeedingItsLines) {
  const std::string log = MixedLog(6 << 20);
  WriteBytes("mixed.log", log);
  int16_t position = 0;
  ASSERT_EQ(ReadLogFile(s, PathOf("mixed.log"), position), 0);
  const std::vector<Page> read = Pages();
  const std::string readRecords = Records();
  const std::vector<YieldState> readYields = yields;
  ASSERT_GT(read.size(), 1000u);
  ASSERT_GT(readYields.size(), 500u);

  CloseDocument(s);
  yields.clear();
  Feed(SplitLines(DecodeCp932(log)));
  EXPECT_EQ(yields, readYields);
  const std::vector<Page> fed = Pages();
  ASSERT_EQ(fed.size(), read.size());
  for (size_t p = 0; p < fed.size(); ++p) ASSERT_EQ(fed[p], read[p]) << "page " << p;
  const std::string fedRecords = Records();
  ASSERT_EQ(fedRecords.size(), readRecords.size());
  const auto differ = std::mismatch(fedRecords.begin(), fedRecords.end(), readRecords.begin());
  EXPECT_TRUE(differ.first == fedRecords.end())
      << "record " << (differ.first - fedRecords.begin()) / kRecordSize;
}

TEST_F(PagerFeedTest, APatternChangedDuringAYieldActsFromTheLineFedAfterIt) {
  // The tenth page is committed by "From 11"; the lines after it are fed at position 9, each
  // with a yield.
  std::string log;
  for (int i = 1; i <= 11; ++i)
    log += "From " + std::to_string(i) + "\r\n" + (i == 5 ? "a0\r\n" : "");
  log += "a1\r\nFrom 12\r\na2\r\nFrom 13\r\na3\r\n";
  s.nets.separator[2][s.currentNet].clear();
  s.nets.separator[4][s.currentNet].clear();
  platform.onDoEvents = [this](int count) {
    if (count == 1) s.nets.separator[0][s.currentNet] = u"X";  // as "a1" is fed
    if (count == 3) s.nets.separator[3][s.currentNet] = u"a";  // as "a2" is fed
  };
  WriteBytes("change.log", log);
  int16_t position = 0;
  ASSERT_EQ(ReadLogFile(s, PathOf("change.log"), position), 0);
  EXPECT_EQ(platform.yields, 3);
  std::vector<Page> expected;
  for (int i = 1; i <= 10; ++i) {
    const std::u16string from = u"From " + DecimalText(i) + u"\r\n";
    expected.push_back(
        {from + (i == 5 ? u"a0\r\n" : u""), static_cast<int16_t>(2 * from.size()), ClipMark::None});
  }
  expected.push_back({u"From 11\r\na1\r\nFrom 12\r\n", 2 * 9, ClipMark::None});
  expected.push_back({u"a2\r\nFrom 13\r\n", 2 * 4, ClipMark::None});
  expected.push_back({u"a3\r\n", 2 * 4, ClipMark::None});
  EXPECT_EQ(Pages(), expected);
}

}  // namespace
}  // namespace bextu

// The log reader decides a log's encoding before its first block and decodes every block in it,
// on threads or not; a UTF-8 byte-order mark is no part of the first line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "paging/log_lines.h"
#include "platform/text_codec.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

// A log's lines without their ends: CR LF, CR and LF end a line, a last line without an end is one.
std::vector<std::string> SplitLines(std::string_view log) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = log.size();
    lines.emplace_back(log.substr(start, end - start));
    if (end + 1 < log.size() && log[end] == '\r' && log[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// Lines of random lengths and line ends in UTF-8, some of 4-byte characters, a few longer than
// the reader's long lines, about `size` bytes.
std::string Utf8Log(size_t size) {
  std::mt19937 random(8);
  const std::string ends[] = {"\r\n", "\r", "\n"};
  const std::string characters[] = {"a", "\xE6\xBC\xA2", "\xF0\x9F\x98\x80", "\xC3\xA9"};
  std::string log;
  while (log.size() < size) {
    const size_t length =
        random() % 40 == 0 ? kLongLineBytes / 2 + random() % 5000 : random() % 200;
    for (size_t i = 0; i < length; ++i) log += characters[random() % 4];
    log += ends[random() % 3];
  }
  return log;
}

TEST(LogEncodingTest, AUtf8LogIsReadInItsEncodingEitherWay) {
  const std::string body = Utf8Log(6 << 20);
  const std::vector<std::string> expected = SplitLines(body);
  TempDir temp;
  struct Case {
    const char* what;
    std::string log;
    bool bom;
  };
  const Case cases[] = {{"with the byte-order mark", std::string(kUtf8Bom) + body, true},
                        {"without", body, false}};
  for (const Case& c : cases) {
    temp.Write("log", c.log);
    for (const ReadThreads threads : {ReadThreads::Always, ReadThreads::None}) {
      SCOPED_TRACE(std::string(c.what) + (threads == ReadThreads::Always ? ", threads" : ""));
      LogLineReader reader(DecodeLogBlock, threads);
      ASSERT_EQ(reader.Open(temp.path() / "log"), 0);
      std::u16string_view line;
      std::string_view bytes;
      size_t n = 0;
      while (reader.Next(line, bytes)) {
        ASSERT_LT(n, expected.size());
        ASSERT_EQ(bytes, expected[n]) << n;
        ASSERT_TRUE(line == DecodeText(TextEncoding::Utf8, bytes)) << n;
        ++n;
      }
      EXPECT_EQ(reader.Error(), 0);
      EXPECT_EQ(n, expected.size());
      EXPECT_EQ(reader.Encoding(), TextEncoding::Utf8);
      EXPECT_EQ(reader.ByteOrderMark(), c.bom);
    }
  }
}

TEST(LogEncodingTest, ACp932LogAndAMarkAloneAreReadAsTheyAre) {
  TempDir temp;
  struct Case {
    std::string log;
    TextEncoding encoding;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"From a\r\n\x93\xfa\x96\x7b\r\n", TextEncoding::Cp932, {"From a", "\x93\xfa\x96\x7b"}},
      {"\xEF\xBB\xBF", TextEncoding::Utf8, {}},
      {"\xEF\xBB\xBF\r\n\xEF\xBB\xBF", TextEncoding::Utf8, {"", "\xEF\xBB\xBF"}},  // one mark
      {"", TextEncoding::Cp932, {}},
  };
  for (const Case& c : cases) {
    temp.Write("log", c.log);
    LogLineReader reader;
    ASSERT_EQ(reader.Open(temp.path() / "log"), 0);
    std::vector<std::string> lines;
    std::u16string_view line;
    std::string_view bytes;
    while (reader.Next(line, bytes)) lines.emplace_back(bytes);
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.log);
    EXPECT_EQ(reader.Encoding(), c.encoding);
  }
}

TEST(LogEncodingTest, ALogOfAsciiForLongIsDecidedByWhatFollowsIt) {
  // The deciding part's length, and that of the pieces the reader decides from.
  constexpr size_t kPart = kDecidingBytes;
  const auto ascii = [](size_t size) { return std::string(size, 'a'); };
  const std::string kanjiUtf8 = "\xE6\xBC\xA2";
  const std::string kanjiCp932 = "\x93\xfa";
  struct Case {
    const char* name;
    std::string log;
    TextEncoding encoding;
    bool bom;
  };
  const Case cases[] = {
      {"ASCII throughout", ascii(3 * kPart + 5) + "\r\n" + ascii(10), TextEncoding::Cp932, false},
      {"UTF-8 after pieces of ASCII", ascii(3 * kPart + 5) + kanjiUtf8, TextEncoding::Utf8, false},
      {"CP932 after pieces of ASCII", ascii(3 * kPart) + kanjiCp932, TextEncoding::Cp932, false},
      {"a UTF-8 character astride two pieces", ascii(2 * kPart - 1) + kanjiUtf8 + "b",
       TextEncoding::Utf8, false},
      {"the mark after ASCII, a character", ascii(2 * kPart) + std::string(kUtf8Bom) + "b",
       TextEncoding::Utf8, false},
      // The part runs on over a piece of ASCII alone.
      {"a CP932 character just within the part, a piece of ASCII before it",
       ascii(3 * kPart - 10) + kanjiUtf8 + ascii(kPart - 100) + kanjiCp932, TextEncoding::Cp932,
       false},
      {"a CP932 character beyond the part, a piece of ASCII before it",
       ascii(3 * kPart - 10) + kanjiUtf8 + ascii(kPart + 100) + kanjiCp932, TextEncoding::Utf8,
       false},
  };
  TempDir temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    temp.Write("log", c.log);
    LogLineReader reader;
    ASSERT_EQ(reader.Open(temp.path() / "log"), 0);
    std::u16string_view line;
    std::string_view bytes;
    ASSERT_TRUE(reader.Next(line, bytes));
    EXPECT_EQ(reader.Encoding(), c.encoding);
    EXPECT_EQ(reader.ByteOrderMark(), c.bom);
    EXPECT_EQ(bytes, SplitLines(c.log).front());
  }
}

}  // namespace
}  // namespace bextu

// The log reader decides a log's encoding from its first bytes and decodes every block in it,
// on threads or not; a UTF-8 byte-order mark is no part of the first line.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "paging/log_lines.h"
#include "platform/text_codec.h"
#include "support/split_log.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

// A log's lines without their ends.
std::vector<std::string> SplitLines(std::string_view log) {
  std::vector<std::string> lines;
  for (LogLine<char>& line : SplitLog(log)) lines.push_back(std::move(line.text));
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
  TempDir temp;
  struct Case {
    const char* what;
    std::string log;
    bool bom;
  };
  const Case cases[] = {{"with the byte-order mark", std::string(kUtf8Bom) + body, true},
                        {"without", body, false},
                        {"with stray bytes", "\xFF" + body + "\x80", false}};
  for (const Case& c : cases) {
    const std::vector<std::string> expected =
        SplitLines(std::string_view(c.log).substr(c.bom ? kUtf8Bom.size() : 0));
    temp.Write("log", c.log);
    for (const ReadThreads threads : {ReadThreads::Always, ReadThreads::None}) {
      SCOPED_TRACE(std::string(c.what) + (threads == ReadThreads::Always ? ", threads" : ""));
      LogLineReader reader(DecodeLogBlock, threads);
      ASSERT_EQ(reader.Open(temp.path() / "log").Code(), 0);
      std::u16string_view line;
      std::string_view bytes;
      size_t n = 0;
      while (reader.Next(line, bytes)) {
        ASSERT_LT(n, expected.size());
        ASSERT_EQ(bytes, expected[n]) << n;
        std::u16string text = DecodeText(TextEncoding::Utf8, bytes);
        // Of a long line the text is its head, a surrogate pair not cut at its end.
        if (bytes.size() >= kLongLineBytes) {
          ASSERT_GE(line.size(), kLongLineHead - 1) << n;
          text.resize(line.size());
        }
        ASSERT_TRUE(line == text) << n;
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
    ASSERT_EQ(reader.Open(temp.path() / "log").Code(), 0);
    std::vector<std::string> lines;
    std::u16string_view line;
    std::string_view bytes;
    while (reader.Next(line, bytes)) lines.emplace_back(bytes);
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.log);
    EXPECT_EQ(reader.Encoding(), c.encoding);
  }
}

// The deciding part's length; the pieces the reader decides from end at multiples of 4 KiB.
constexpr size_t kPart = kDecidingBytes;
const std::string kKanjiUtf8 = "\xE6\xBC\xA2";
const std::string kKanjiCp932 = "\x93\xfa";

std::string Ascii(size_t size) {
  return std::string(size, 'a');
}

// Lines of ASCII, `size` bytes at least.
std::string AsciiLines(size_t size) {
  std::string log;
  while (log.size() < size) log += "ascii line\r\n";
  return log;
}

// What the reader decided for `log`, once it gave the first line (which it checks).
struct Decision {
  TextEncoding encoding;
  bool bom;
};

bool operator==(const Decision& a, const Decision& b) {
  return a.encoding == b.encoding && a.bom == b.bom;
}

void PrintTo(const Decision& d, std::ostream* os) {
  *os << (d.encoding == TextEncoding::Utf8 ? "UTF-8" : "CP932") << (d.bom ? " with the mark" : "");
}

Decision Decided(TempDir& temp, const std::string& log) {
  temp.Write("log", log);
  LogLineReader reader;
  EXPECT_EQ(reader.Open(temp.path() / "log").Code(), 0);
  std::u16string_view line;
  std::string_view bytes;
  EXPECT_TRUE(reader.Next(line, bytes));
  std::string_view body = log;
  if (body.starts_with(kUtf8Bom)) body.remove_prefix(kUtf8Bom.size());
  EXPECT_EQ(bytes, SplitLines(body).front());
  return {reader.Encoding(), reader.ByteOrderMark()};
}

TEST(LogEncodingTest, ALogOfAsciiForLongIsDecidedByWhatFollowsIt) {
  constexpr Decision kUtf8{TextEncoding::Utf8, false};
  constexpr Decision kCp932{TextEncoding::Cp932, false};
  struct Case {
    const char* name;
    std::string log;
    Decision decision;
  };
  const Case cases[] = {
      {"ASCII throughout", Ascii(3 * kPart + 5) + "\r\n" + Ascii(10), kCp932},
      {"UTF-8 after a line of ASCII", Ascii(3 * kPart + 5) + kKanjiUtf8, kUtf8},
      {"CP932 after a line of ASCII", Ascii(3 * kPart) + kKanjiCp932, kCp932},
      {"UTF-8 after lines of ASCII", AsciiLines(3 * kPart) + kKanjiUtf8, kUtf8},
      {"CP932 after lines of ASCII", AsciiLines(3 * kPart) + kKanjiCp932, kCp932},
      {"a UTF-8 character astride two pieces", Ascii(2 * kPart - 1) + kKanjiUtf8 + "b", kUtf8},
      {"the mark after ASCII, a character", Ascii(2 * kPart) + std::string(kUtf8Bom) + "b", kUtf8},
      {"the mark before lines of ASCII",
       std::string(kUtf8Bom) + AsciiLines(3 * kPart),
       {TextEncoding::Utf8, true}},
  };
  TempDir temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decided(temp, c.log), c.decision);
  }
}

TEST(LogEncodingTest, TheDecidingPartCountsTheAsciiInItWhereverThePiecesEnd) {
  // The part starts 8 bytes before each multiple of 4 KiB in turn, so that a piece of ASCII alone
  // follows its start in one of them; a CP932 character comes just within the part or beyond it.
  // And a byte-order mark after ASCII, at the start of a piece in one of them, is a character.
  TempDir temp;
  for (size_t boundary = 4096; boundary <= (size_t{256} << 10); boundary += 4096) {
    SCOPED_TRACE(boundary);
    const std::string before = Ascii(boundary - 8) + kKanjiUtf8;
    EXPECT_EQ(Decided(temp, before + Ascii(kPart - 100) + kKanjiCp932).encoding,
              TextEncoding::Cp932);
    EXPECT_EQ(Decided(temp, before + Ascii(kPart + 100) + kKanjiCp932).encoding,
              TextEncoding::Utf8);
    EXPECT_EQ(Decided(temp, Ascii(boundary) + std::string(kUtf8Bom) + "b"),
              (Decision{TextEncoding::Utf8, false}));
  }
}

TEST(LogEncodingTest, ALogCutShorterThanTheMarkBeforeItsFirstReadFailsAsChanged) {
  // Its first read gives less than the sniffer's first piece needs, so it decides apart.
  TempDir temp;
  for (const std::string& log :
       {std::string(kUtf8Bom) + "a\r\nb\r\n", std::string("ab\r\ncd\r\n")}) {
    SCOPED_TRACE(testing::PrintToString(log));
    temp.Write("log", log);
    LogLineReader reader(DecodeLogBlock, ReadThreads::None);
    ASSERT_EQ(reader.Open(temp.path() / "log").Code(), 0);
    std::filesystem::resize_file(temp.path() / "log", 2);
    std::u16string_view line;
    std::string_view bytes;
    EXPECT_FALSE(reader.Next(line, bytes));
    EXPECT_EQ(reader.Error(), kLogChanged);
  }
}

}  // namespace
}  // namespace bextu

// One line of every length around the sizes that the reading and decoding of a log turn on, in
// every kind of text and after every line end: paged, its text is the system's iconv's, and saved,
// its bytes are the log's, byte for byte (each line end written as CR LF). Its text pasted pages
// and saves the same.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "edit/article_commands.h"
#include "files/log_writer.h"
#include "files_fixture.h"
#include "paging/log_blocks.h"
#include "paging/log_lines.h"
#include "paging/page_record.h"
#include "paging/page_store.h"
#include "platform/byte_runs.h"
#include "platform/cp932.h"
#include "support/one_processor.h"
#include "support/system_iconv.h"

namespace bextu {
namespace {

// A run of a kind's bytes: a character (decoded by iconv) or bytes that are none (each kept as
// its reserved code point).
struct TextRun {
  std::string bytes;
  bool character;
};

struct TextKind {
  const char* name;
  bool utf8;
  bool byteOrderMark;
  size_t unit;                // the bytes of one of its characters: the step either side of a size
  std::vector<TextRun> runs;  // repeated to fill a line; what is left over is filled with "x"
};

const TextKind kKinds[] = {
    {"ascii", false, false, 1, {{"abc xyz 123 ", true}}},
    {"half-width kana", false, false, 1, {{"\xB1\xB2\xB3\xDE", true}}},
    {"cp932 kanji", false, false, 2, {{"\x93\xFA\x96\x7B\x8C\xEA", true}}},
    {"cp932 mixed",
     false,
     false,
     2,
     {{"\x93\xFA\xB1"
       "a\x81\x40",
       true}}},
    {"cp932 no character",
     false,
     false,
     1,
     {{"\x93\xFA", true}, {"\x80", false}, {"\xFD\xFE\xFF", false}, {"\xA0", false}}},
    {"utf-8 two-byte", true, false, 2, {{"\xC3\xA9\xCE\xB1", true}}},
    {"utf-8 three-byte", true, false, 3, {{"\xE6\x97\xA5\xE6\x9C\xAC", true}}},
    {"utf-8 four-byte", true, false, 4, {{"\xF0\x9F\x98\x80\xF0\xA0\xAE\xB7", true}}},
    {"utf-8 no character",
     true,
     true,
     1,
     {{"\xE6\x97\xA5", true},
      {"\x80", false},
      {"\xC0\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xFF", false}}},
};

struct LineEndKind {
  const char* name;
  std::string_view end;  // empty: the long line ends the log without a line end
};

const LineEndKind kEnds[] = {{"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}, {"none", ""}};

constexpr std::string_view kFirstLine = "From a";
constexpr std::string_view kLastLine = "next line";

// The log around a line of `line` bytes: "From a", the line, "next line"; with no line end, the
// line ends the log.
std::string LogAround(const TextKind& kind, const LineEndKind& end, std::string_view line) {
  std::string log = kind.byteOrderMark ? std::string(kUtf8Bom) : std::string();
  log += kFirstLine;
  log += end.end.empty() ? "\r\n" : end.end;
  log += line;
  if (!end.end.empty()) {
    log += end.end;
    log += kLastLine;
    log += end.end;
  }
  return log;
}

// The bytes of a log beside its long line.
size_t Overhead(const TextKind& kind, const LineEndKind& end) {
  return LogAround(kind, end, "").size();
}

// The line lengths in bytes that cross each size: at it, one character and one byte either side.
// Sizes of units count the kind's characters; the file's threaded reading turns on its size. The
// decoders take ASCII in words and chunks, and Japanese text a word of pairs at a time.
std::vector<size_t> Lengths(const TextKind& kind, const LineEndKind& end) {
  const size_t u = kind.unit;
  std::vector<size_t> sizes = {
      kAsciiWordBytes,
      kAsciiChunkBytes,
      kFirstRead,
      kDecidingBytes,
      kReadChunk,
      kBlockRoom,
      kLongLineBytes,
      kWholeRestRoom,
      kLargeBuffer,
      // A long line's room grown from a block's.
      kLongLineGrowth * kReadChunk,
      kLongLineGrowth * kBlockRoom,
      kDecodePiece * u,
      // The encoder's room, made a piece of units at a time.
      kEncodePiece * u,
      2 * kEncodePiece * u,
      size_t{kRecordTextSize} / 2 * u,
      // The last piece of a long line, which stops short of the line end or reaches it.
      kLongLineBytes + kDecodePiece * u,
      kLongLineBytes + kMostBytesPerUnit * kDecodePiece * u,
      // A long page's stored text (its line and CR LF) decoded a piece of its bytes after another.
      kStoredPiece - 2,
      2 * kStoredPiece - 2,
      kStoredPiece + kMostBytesPerUnit * kDecodePiece * u - 2,
      static_cast<size_t>(kThreadedBytes) - Overhead(kind, end),
  };
  std::set<size_t> lengths;
  for (size_t size : sizes) {
    for (size_t length : {size - u, size - 1, size, size + 1, size + u}) lengths.insert(length);
  }
  const size_t largest =
      std::max({kLargeBuffer, static_cast<size_t>(kThreadedBytes), kLongLineGrowth * kBlockRoom});
  lengths.insert(3 * largest);
  return {lengths.begin(), lengths.end()};
}

// A line of `length` bytes of the kind, and its text as iconv decodes it (empty without iconv).
struct Line {
  std::string bytes;
  std::u16string text;
};

class LineLengthTableTest : public FilesTest,
                            public ::testing::WithParamInterface<std::tuple<size_t, size_t>> {
 protected:
  const TextKind& Kind() const { return kKinds[std::get<0>(GetParam())]; }
  const LineEndKind& End() const { return kEnds[std::get<1>(GetParam())]; }

  // The UTF-16 text of `bytes` as the system's iconv decodes them; false when it cannot.
  bool Iconv(std::string_view bytes, std::u16string& text) {
    SystemIconv iconv("UTF-16LE", Kind().utf8 ? "UTF-8" : "CP932");
    std::string out;
    if (!iconv.Convert(bytes, out)) return false;
    text.assign(out.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                      static_cast<unsigned char>(out[2 * i + 1]) << 8);
    }
    return true;
  }

  // Sets up the kind's runs: their bytes one after another and their text; false without iconv.
  bool Prepare() {
    for (const TextRun& run : Kind().runs) {
      pattern_ += run.bytes;
      if (run.character) {
        std::u16string text;
        if (!Iconv(run.bytes, text)) return false;
        patternText_ += text;
      } else {
        for (char c : run.bytes) {
          patternText_ += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(c));
        }
      }
    }
    return true;
  }

  Line MakeLine(size_t length) const {
    const size_t repeats = length / pattern_.size();
    Line line{Repeat(pattern_, repeats), Repeat(patternText_, repeats)};
    line.bytes.append(length - line.bytes.size(), 'x');
    line.text.append(length - repeats * pattern_.size(), u'x');
    return line;
  }

  // `part` `count` times, doubled up in few copies.
  template <typename Text>
  static Text Repeat(const Text& part, size_t count) {
    if (count == 0) return {};
    const size_t size = part.size() * count;
    Text all;
    all.reserve(size);
    all = part;
    while (2 * all.size() <= size) all.append(all);
    all.append(all, 0, size - all.size());
    return all;
  }

  // Expects the document's pages, joined, to be `text` (unless `checkPages` is false) and a save
  // to write `saved`.
  void ExpectPagedAndSaved(bool checkPages, const std::u16string& text, const std::string& saved);

  std::string pattern_;
  std::u16string patternText_;
};

// Whether two texts are the same, compared as memory: the sanitizer build compares a character
// at a time otherwise, which takes seconds for lines of megabytes.
template <typename Text>
bool Same(const Text& got, const Text& expected) {
  return got.size() == expected.size() &&
         std::memcmp(got.data(), expected.data(), got.size() * sizeof(got[0])) == 0;
}

// Where two texts first differ, for a message that does not print megabytes.
template <typename Text>
std::string FirstDifference(const Text& got, const Text& expected) {
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at " + std::to_string(at);
}

void LineLengthTableTest::ExpectPagedAndSaved(bool checkPages, const std::u16string& text,
                                              const std::string& saved) {
  if (checkPages) {
    std::u16string paged;
    for (const std::u16string& page : AllTexts()) paged += page;
    EXPECT_TRUE(Same(paged, text)) << FirstDifference(paged, text);
  }
  ASSERT_EQ(SaveLog(s, Path("saved.log")), u"OK");
  const std::string bytes = Bytes("saved.log");
  EXPECT_TRUE(Same(bytes, saved)) << FirstDifference(bytes, saved);
}

TEST_P(LineLengthTableTest, ALineOfEveryLengthPagesAndSavesWhole) {
  const bool iconv = Prepare();
  if (!iconv)
    std::printf("iconv cannot decode %s here: only the saved bytes are checked\n",
                Kind().utf8 ? "UTF-8" : "CP932");
  for (size_t length : Lengths(Kind(), End())) {
    SCOPED_TRACE(std::to_string(length) + " bytes");
    const Line line = MakeLine(length);
    const std::string log = LogAround(Kind(), End(), line.bytes);
    std::u16string text = u"From a\r\n" + line.text + u"\r\n";
    if (!End().end.empty()) text += u"next line\r\n";
    std::string saved = Kind().byteOrderMark ? std::string(kUtf8Bom) : std::string();
    saved += "From a\r\n" + line.bytes + "\r\n";
    if (!End().end.empty()) saved += "next line\r\n";
    // A log at the size from which it is read ahead on threads is read again on one processor,
    // where it is read on the caller's thread alone.
    const auto threshold = static_cast<size_t>(kThreadedBytes);
    const bool atThreshold = log.size() >= threshold && log.size() <= threshold + Kind().unit;
    for (int pass = 0; pass < (atThreshold ? 2 : 1); ++pass) {
      SCOPED_TRACE(pass == 0 ? "as it comes" : "on one processor");
      std::optional<OneProcessor> one;
      if (pass == 1) one.emplace();
      CloseDocument(s);
      Open("a.log", log);
      one.reset();
      ASSERT_NO_FATAL_FAILURE(ExpectPagedAndSaved(iconv, text, saved));
    }
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_P(LineLengthTableTest, ALineOfEveryLengthPastesWhole) {
  // A paste goes into a Shift-JIS document, which holds only what a CP932 log holds.
  if (Kind().utf8 || !Prepare()) GTEST_SKIP() << "no CP932 text to paste here";
  for (size_t length : Lengths(Kind(), End())) {
    SCOPED_TRACE(std::to_string(length) + " bytes");
    const Line line = MakeLine(length);
    // Pasted with the kind's line ends, paged and saved with CR LF.
    const std::u16string end(End().end.begin(), End().end.end());
    std::u16string pasted = u"From a\r\n" + line.text;
    std::u16string text = u"From a\r\n" + line.text + u"\r\n";
    std::string saved = "From a\r\n" + line.bytes + "\r\n";
    if (!end.empty()) {
      pasted += end + u"next line" + end;
      text += u"next line\r\n";
      saved += "next line\r\n";
    }
    CloseDocument(s);
    PasteArticle(s, pasted);
    ASSERT_NO_FATAL_FAILURE(ExpectPagedAndSaved(true, text, saved));
  }
  EXPECT_TRUE(platform.messages.empty());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
  std::string name =
      std::string(kKinds[std::get<0>(info.param)].name) + "_" + kEnds[std::get<1>(info.param)].name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(KindsAndEnds, LineLengthTableTest,
                         ::testing::Combine(::testing::Range(size_t{0}, std::size(kKinds)),
                                            ::testing::Range(size_t{0}, std::size(kEnds))),
                         CaseName);

}  // namespace
}  // namespace bextu

// The UTF-8 decoder with its windows against the scalar loop alone (and valid text against the
// system's iconv), at every size the windows, the ASCII runs and the log reader turn on.
#include "platform/utf8_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "paging/log_blocks.h"
#include "platform/utf8_codec.h"
#include "support/system_iconv.h"

namespace bextu {
namespace {

// A kind of text: the characters (or stray bytes) its lines are made of, the bytes of its
// largest one, and whether all of it is valid UTF-8.
struct Kind {
  const char* name;
  std::vector<std::string> pieces;
  size_t unitBytes;
  bool valid;
};

const Kind kKinds[] = {
    {"ascii", {"a", "b", " ", "0", "~", "\t", "Z"}, 1, true},
    {"two-byte", {"\xCE\xB1", "\xD0\x96", "\xC3\xA9", "\xC2\x80", "\xDF\xBF"}, 2, true},
    {"three-byte",
     {"\xE6\x97\xA5", "\xE3\x81\x82", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
      "\xEF\xBF\xBF", "\xE3\x80\x82"},
     3,
     true},
    {"four-byte", {"\xF0\x9F\x98\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}, 4, true},
    // Japanese text as the manual pages have it: ASCII words among runs of three-byte characters,
    // with a two-byte one now and then.
    {"mixed",
     {"l", "s", " ", "-", "a", "\xE3\x83\x87", "\xE3\x82\xA3", "\xE3\x83\xAC", "\xE3\x81\xAE",
      "\xE5\x86\x85", "\xE5\xAE\xB9", "\xE3\x80\x82", "\xC2\xA7", "x", "\xE8\xA1\xA8"},
     3,
     true},
    {"invalid bytes",
     {"\x80", "\xBF", "\xFF", "\xFE", "\xC1", "\xF5", "\xE3\x81", "\xF0\x9F\x98", "\xE6\x97\xA5",
      "q"},
     3,
     false},
    {"overlong",
     {"\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xF0\x80\x80\xAF",
      "\xF0\x8F\xBF\xBF", "\xE3\x81\x82"},
     4,
     false},
    // Japanese text with a sequence cut short now and then: in a window, or in the two bytes
    // after one, where its last character would end.
    {"cut sequences",
     {"\xE6\x97\xA5", "\xE6\x9C\xAC", "\xE8\xAA\x9E", "\xE3\x81\xAE", "\xE3\x83\x86",
      "\xE3\x82\xAD", "\xE3\x82\xB9", "\xE3\x83\x88", "\xE6\x97\xA5", "\xE6\x9C\xAC",
      "\xE3\x81",     "\xE8\xAA\x9E", "\xE3\x81\xAE", "\xE3\x83\x86", "\xE3\x82\xAD",
      "\xE3\x82\xB9", "\xE3\x83\x88", "\xC3",         "\xE6\x97\xA5", "\xE6\x9C\xAC",
      "\xE8\xAA\x9E", "\xE3\x81\xAE", "\xE3\x83\x86", "\xE3\x82\xAD", "\xF0\x9F\x98",
      "\xE3\x82\xB9", "\xE3\x83\x88", "\xE3"},
     3,
     false},
    {"surrogates",
     {"\xED\xA0\x80", "\xED\xBF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF4\x90\x80\x80",
      "\xE6\x97\xA5"},
     4,
     false},
};

void PrintTo(const Kind& kind, std::ostream* os) {
  *os << kind.name;
}

const char* const kLineEnds[] = {"\r\n", "\n", "\r", ""};

// Bytes of `kind` in lines of a changing number of pieces, each ended by `lineEnd`, `size` or a
// little more long; `boundaries[i]` is true where a piece (or a line end) begins at byte i.
std::string Text(const Kind& kind, std::string_view lineEnd, size_t size,
                 std::vector<bool>& boundaries) {
  std::string bytes;
  boundaries.clear();
  const auto add = [&](std::string_view piece) {
    boundaries.push_back(true);
    boundaries.resize(bytes.size() + piece.size(), false);
    bytes += piece;
  };
  size_t next = 0;
  for (size_t line = 0; bytes.size() < size; ++line) {
    const size_t length = 3 + line * 7 % 29;  // lines of 3 to 31 pieces
    for (size_t i = 0; i < length; ++i) add(kind.pieces[next++ % kind.pieces.size()]);
    for (char end : lineEnd) add(std::string_view(&end, 1));  // a CR LF may be cut too
  }
  boundaries.push_back(true);
  return bytes;
}

// The largest size the log reader hands the decoder at once: a block's room.
constexpr size_t kLargestTurn = kBlockRoom;

// The sizes a decoder is given: around each of the sizes that the windows and the ASCII runs turn
// on, and their double and triple, and around those of the log reader and the triple of the
// largest: each of them, a byte and a unit either side.
std::vector<size_t> Sizes(size_t unitBytes) {
  std::vector<size_t> turns = {0, 0};  // 0: the first few bytes alone
  for (size_t times = 1; times <= 3; ++times) {
    for (size_t turn : {kAsciiWordBytes, kAsciiChunkBytes,
                        kUtf8WindowBytes / 4,  // the lanes gathered at a time
                        kUtf8WindowBytes / 2,  // the characters one load makes units of
                        kUtf8WindowBytes, kUtf8WindowReach}) {
      turns.push_back(times * turn);
    }
  }
  for (size_t turn : {kFirstRead, kDecodePiece, kMostBytesPerUnit * kDecodePiece, kReadChunk,
                      kBlockRoom, 3 * kLargestTurn}) {
    turns.push_back(turn);
  }
  std::vector<size_t> sizes;
  for (size_t at : turns) {
    for (size_t size : {at - unitBytes, at - 1, at, at + 1, at + unitBytes}) {
      if (size <= at + unitBytes) sizes.push_back(size);  // not below zero
    }
  }
  return sizes;
}

// The units of the UTF-16LE bytes that iconv gives.
std::u16string FromUtf16Le(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), 2 * text.size());
  return text;
}

// Decodes `bytes` by lines in both forms into rooms of one unit per byte with a guard after
// them, after an end noted before; checks that both give the same units and line ends and leave
// the guard; returns the text.
std::u16string CheckLines(std::string_view bytes) {
  std::u16string fast(bytes.size() + 1, u'#');
  std::u16string scalar(bytes.size() + 1, u'#');
  std::vector<LineEnd> fastEnds = {{7, 7}};
  std::vector<LineEnd> scalarEnds = {{7, 7}};
  const size_t units = DecodeUtf8Lines(bytes, fast.data(), fastEnds);
  EXPECT_EQ(DecodeUtf8Lines(bytes, scalar.data(), scalarEnds, Utf8Form::kScalar), units);
  EXPECT_TRUE(fast == scalar);
  EXPECT_TRUE(fast.substr(units) == std::u16string(fast.size() - units, u'#'));
  EXPECT_EQ(fastEnds.size(), scalarEnds.size());
  for (size_t i = 0; i < fastEnds.size() && i < scalarEnds.size(); ++i) {
    EXPECT_EQ(fastEnds[i].byte, scalarEnds[i].byte) << i;
    EXPECT_EQ(fastEnds[i].unit, scalarEnds[i].unit) << i;
  }
  return fast.substr(0, units);
}

// Decodes a prefix of `units` of `bytes` in both forms after a unit already there; checks that
// both give the same units and take the same bytes.
void CheckPrefix(std::string_view bytes, size_t units) {
  std::u16string fast = u"@";
  std::u16string scalar = u"@";
  const size_t taken = DecodeUtf8Prefix(bytes, units, fast);
  EXPECT_EQ(DecodeUtf8Prefix(bytes, units, scalar, Utf8Form::kScalar), taken) << units;
  EXPECT_TRUE(fast == scalar) << units;
}

class Utf8WindowsTest : public ::testing::TestWithParam<Kind> {};

TEST_P(Utf8WindowsTest, DecodeAsTheScalarLoopAtEverySizeAndLineEnd) {
  const Kind& kind = GetParam();
  const std::vector<size_t> sizes = Sizes(kind.unitBytes);
  SystemIconv iconv("UTF-16LE", "UTF-8");
  for (const char* lineEnd : kLineEnds) {
    std::vector<bool> boundaries;
    const std::string all = Text(kind, lineEnd, 3 * kLargestTurn + kind.unitBytes, boundaries);
    for (size_t size : sizes) {
      SCOPED_TRACE(::testing::Message()
                   << ::testing::PrintToString(std::string(lineEnd)) << " size " << size);
      const std::string_view bytes = std::string_view(all).substr(0, size);
      const std::u16string text = CheckLines(bytes);
      // Prefixes cut where the windows need room, one unit short of the whole, and the whole.
      for (size_t units : {kUtf8WindowBytes - 1, kUtf8WindowBytes, kUtf8WindowBytes + 1,
                           kUtf8WindowBytes + 8, text.size() - 1, text.size() + 1}) {
        if (units <= text.size() + 1) CheckPrefix(bytes, units);
      }
      if (!kind.valid) continue;
      // Valid text up to its last whole character is what iconv makes of it; the bytes of one
      // cut at the end stand each for itself.
      size_t whole = size;
      while (!boundaries[whole]) --whole;
      std::string utf16;
      ASSERT_TRUE(iconv.Convert(bytes.substr(0, whole), utf16));
      const std::u16string expected = FromUtf16Le(utf16);
      ASSERT_TRUE(text.substr(0, expected.size()) == expected);
      ASSERT_EQ(text.size(), expected.size() + size - whole);
      for (size_t i = whole; i < size; ++i) {
        ASSERT_EQ(text[expected.size() + i - whole], 0xDC00 + static_cast<unsigned char>(bytes[i]));
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Utf8WindowsTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ' || c == '-') c = '_';
                           }
                           return name;
                         });

TEST(Utf8WindowsMixTest, AnyMixOfPiecesDecodesAsTheScalarLoop) {
  // Pieces of every kind side by side, so that each of them falls on every place of a window and
  // of the two bytes after it.
  std::vector<std::string> pieces;
  for (const Kind& kind : kKinds)
    pieces.insert(pieces.end(), kind.pieces.begin(), kind.pieces.end());
  for (const char* lineEnd : kLineEnds) pieces.emplace_back(lineEnd);
  pieces.emplace_back("abcdefghijklmnopqrstuvwxyz0123456789");
  std::mt19937 random(31);
  for (int round = 0; round < 4000; ++round) {
    std::string bytes;
    const size_t count = random() % 60;
    for (size_t i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const std::u16string text = CheckLines(bytes);
    for (size_t units = 0; units <= text.size() + 1; units += 1 + random() % 5) {
      CheckPrefix(bytes, units);
    }
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace bextu

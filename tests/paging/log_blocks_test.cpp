// A long line's block holds the head of its text and counts the rest a piece after another: the
// head, the length and the line end are those of the same bytes decoded at once, whatever
// characters the pieces' edges fall in; so is the text decoded as the bytes are let go.
#include "paging/log_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bextu {
namespace {

// A block of `bytes` as Cut fills it, decoded.
LogBlock Decoded(const std::string& bytes, TextEncoding encoding, bool longLine) {
  LogBlock block;
  block.bytes = bytes + "\0\0";
  block.byteCount = bytes.size();
  block.encoding = encoding;
  block.longLine = longLine;
  block.openEnd = bytes.empty() || (bytes.back() != '\r' && bytes.back() != '\n');
  DecodeLogBlock(block);
  return block;
}

// A line of more than kLongLineBytes of random `characters`, some of them invalid bytes.
std::string LongLine(const std::vector<std::string>& characters, unsigned seed) {
  std::mt19937 random(seed);
  std::string line;
  while (line.size() <= kLongLineBytes + 3000) line += characters[random() % characters.size()];
  return line;
}

std::vector<std::pair<size_t, size_t>> Ends(const LogBlock& block) {
  std::vector<std::pair<size_t, size_t>> ends;
  for (const LineEnd& end : block.ends) ends.emplace_back(end.byte, end.unit);
  return ends;
}

TEST(LogBlocksTest, ALongLineDecodedInPiecesIsTheLineDecodedAtOnce) {
  struct Case {
    const char* name;
    TextEncoding encoding;
    std::vector<std::string> characters;
  };
  const Case cases[] = {
      // Two-byte characters, half-width kana, lead bytes alone or pairing with what follows,
      // bytes that are no CP932.
      {"CP932",
       TextEncoding::Cp932,
       {"a", "\x82\xa0", "\x93\xfa", "\xb1", "\x81", "\x9f", "\x80", "\xa0", "\xfd", "\xff"}},
      // Characters of two to four bytes (four make a surrogate pair), sequences cut short,
      // continuation bytes alone, an encoded surrogate.
      {"UTF-8",
       TextEncoding::Utf8,
       {"a", "\xc3\xa9", "\xe6\xbc\xa2", "\xf0\x9f\x98\x80", "\xf0\x9f", "\xe6", "\x80",
        "\xed\xa0\x80"}},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* end : {"", "\r", "\n"}) {
      SCOPED_TRACE(testing::PrintToString(end));
      const std::string bytes = LongLine(c.characters, seed++) + end;
      const LogBlock whole = Decoded(bytes, c.encoding, false);
      const LogBlock pieces = Decoded(bytes, c.encoding, true);
      ASSERT_EQ(whole.ends.size(), 1u);
      const size_t head = pieces.unitCount;
      // A surrogate pair is not cut at the head's end.
      EXPECT_GE(head, kLongLineHead - 1);
      EXPECT_LE(head, kLongLineHead);
      EXPECT_EQ(pieces.text.size(), head);
      EXPECT_TRUE(pieces.text.compare(0, head, whole.text, 0, head) == 0);
      EXPECT_EQ(pieces.lineUnits, whole.ends[0].unit);
      EXPECT_EQ(Ends(pieces), (std::vector<std::pair<size_t, size_t>>{{whole.ends[0].byte, head}}));
      // Its bytes decoded as they are let go are its text too.
      std::string dropped = bytes;
      std::u16string text = u"before";
      DecodeDroppingBytes(c.encoding, dropped, whole.unitCount, text);
      EXPECT_TRUE(text.compare(0, 6, u"before") == 0);
      EXPECT_TRUE(text.compare(6, std::u16string::npos, whole.text, 0, whole.unitCount) == 0);
      EXPECT_EQ(text.size(), 6 + whole.unitCount);
      EXPECT_TRUE(dropped.empty());
    }
  }
}

}  // namespace
}  // namespace bextu

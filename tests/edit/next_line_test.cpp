/*
 * Checks how `NextLine` walks through a text: it returns the line at a position and moves that
 * position behind the line's CR LF. Positions start at 1 and count bytes, two for each UTF-16
 * unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/commit_edit.h"
#include "platform/text.h"

namespace bextu {
namespace {

struct NextLineCase {
  std::u16string text;
  std::vector<std::u16string> lines;
  std::vector<int32_t> positions;  // after each call
};

TEST(NextLineTest, SplitsAtCrLfByBytePositions) {
  // For `ab\r\ncd` the first call moves from 1 by 4 bytes of text and 4 of line end to 9, the
  // second by 4 to 13. A lone CR or LF does not end a line.
  const NextLineCase cases[] = {
      {u"abc", {u"abc"}, {7}},
      {u"ab\r\ncd\r\n", {u"ab", u"cd"}, {9, 17}},
      {u"ab\r\ncd", {u"ab", u"cd"}, {9, 13}},
      {u"\r\n\r\nx", {u"", u"", u"x"}, {5, 9, 11}},
      {u"a\rb\nc", {u"a\rb\nc"}, {11}},
      {u"日本\r\n語", {u"日本", u"語"}, {9, 11}},
      {u"\r\n", {u""}, {5}},
  };
  for (const auto& c : cases) {
    int32_t position = 1;
    std::vector<std::u16string> lines;
    std::vector<int32_t> positions;
    // Stops once the position passes the last byte, so a final CR LF yields no extra empty line:
    // `\r\n` has 4 bytes and leaves 5.
    while (position <= ByteLength(c.text)) {
      lines.push_back(NextLine(c.text, position));
      positions.push_back(position);
    }
    EXPECT_EQ(lines, c.lines) << U16ToUtf8(c.text);
    EXPECT_EQ(positions, c.positions) << U16ToUtf8(c.text);
  }
}

TEST(NextLineTest, PastTheEndGivesAnEmptyLineAndKeepsThePosition) {
  // `abc` has 6 bytes, so 7 is the first position past it. The position never advances there, so a
  // caller's loop must test it.
  for (int32_t start : {7, 8, 100}) {
    int32_t position = start;
    EXPECT_EQ(NextLine(u"abc", position), u"");
    EXPECT_EQ(position, start);
  }
  int32_t position = 1;
  EXPECT_EQ(NextLine(u"", position), u"");
  EXPECT_EQ(position, 1);
}

TEST(NextLineTest, StartsInTheMiddleOfALine) {
  int32_t position = 3;  // the second character
  EXPECT_EQ(NextLine(u"abc\r\nd", position), u"bc");
  EXPECT_EQ(position, 11);
}

TEST(NextLineTest, PositionsBeyondSixteenBitsWork) {
  std::u16string text(20000, u'x');
  text += u"\r\nlast";
  int32_t position = 1;
  EXPECT_EQ(NextLine(text, position), std::u16string(20000, u'x'));
  // 1 + 20000 * 2 + 4 = 40005, beyond a signed 16-bit value.
  EXPECT_EQ(position, 40005);
  EXPECT_EQ(NextLine(text, position), u"last");
  EXPECT_EQ(position, 40013);
}

}  // namespace
}  // namespace bextu

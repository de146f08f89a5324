/*
 * Checks the conversion between model text, whose lines end in CR LF, and display text, where that
 * pair is a single LF. Text is converted both ways, and so are offsets, which shift by one for
 * each pair before them. Offsets are compared against the converted strings, so the two kinds of
 * function have to agree.
 */
#include "platform/display_text.h"

#include <gtest/gtest.h>

namespace bextu {
namespace {

TEST(DisplayText, LineEndsBothWays) {
  struct Case {
    std::u16string model;
    std::u16string display;
  };
  const Case cases[] = {
      {u"", u""},
      {u"abc", u"abc"},
      {u"a\r\nb\r\n", u"a\nb\n"},
      {u"\r\n\r\n", u"\n\n"},
      {u"日本\r\n語", u"日本\n語"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToDisplayText(c.model), c.display);
    EXPECT_EQ(FromDisplayText(c.display), c.model);
  }
}

TEST(DisplayText, LoneLineEndsKeepTheirPlaceAndLength) {
  // Checked one way only: a lone LF looks the same in the display as one made from CR LF, so it
  // could not be turned back.
  const std::u16string model = u"a\rb\nc\r\n\r";
  const std::u16string display = ToDisplayText(model);
  EXPECT_EQ(display, u"a\rb\nc\n\r");
  // Every offset after the lone CR and LF stays consistent with the length of the display text.
  EXPECT_EQ(ToDisplayOffset(model, static_cast<int32_t>(model.size())),
            static_cast<int32_t>(display.size()));
}

TEST(DisplayText, OffsetsMapAcrossLineEnds) {
  const std::u16string model = u"ab\r\ncd\r\ne";
  struct Case {
    int32_t model;
    int32_t display;
  };
  // "ab|\r|\n|cd..." : the CR and the LF both map to the display's "\n" at 2.
  const Case cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 3}, {6, 5}, {8, 6}, {9, 7}};
  for (const Case& c : cases) EXPECT_EQ(ToDisplayOffset(model, c.model), c.display) << c.model;
  const std::u16string display = ToDisplayText(model);
  for (int32_t d : {0, 2, 3, 5, 6, 7}) {
    const int32_t m = FromDisplayOffset(display, d);
    // Display offset 2 stands for model offsets 2 and 3, so the check maps back instead of
    // demanding one of them.
    EXPECT_EQ(ToDisplayOffset(model, m), d) << d;
  }
  EXPECT_EQ(FromDisplayOffset(display, 3), 4);
  EXPECT_EQ(FromDisplayOffset(display, 7), 9);
}

TEST(DisplayText, OffsetsOutsideTheTextAreClamped) {
  const std::u16string model = u"a\r\nb";
  EXPECT_EQ(ToDisplayOffset(model, -5), 0);
  EXPECT_EQ(ToDisplayOffset(model, 99), 3);
  // The clamp is to the model's length, 4, which counts the CR that the three display units lack.
  EXPECT_EQ(FromDisplayOffset(u"a\nb", 99), 4);
  EXPECT_EQ(FromDisplayOffset(u"a\nb", -1), 0);
}

TEST(DisplayText, SelectionOfAWholeLineRoundTrips) {
  const std::u16string model = u"first\r\nsecond\r\nthird";
  // The model selects "second\r\n": start 7, length 8.
  const int32_t start = ToDisplayOffset(model, 7);
  // One CR precedes the start and two precede the end, so 7 and 15 become 6 and 13.
  const int32_t end = ToDisplayOffset(model, 15);
  const std::u16string display = ToDisplayText(model);
  EXPECT_EQ(display.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
            u"second\n");
  EXPECT_EQ(FromDisplayOffset(display, start), 7);
  EXPECT_EQ(FromDisplayOffset(display, end), 15);
}

}  // namespace
}  // namespace bextu

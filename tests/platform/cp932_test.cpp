#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace bextu {
namespace {

TEST(Cp932Test, DecodesAndEncodesJapaneseText) {
  const std::string bytes = "\x93\xfa\x96\x7b\x8c\xea abc \x83\x65\x83\x58\x83\x67\xb1\xb2";
  const std::u16string text = u"日本語 abc テストｱｲ";
  EXPECT_EQ(DecodeCp932(bytes), text);
  EXPECT_EQ(EncodeCp932(text), bytes);
}

TEST(Cp932Test, EveryByteSequenceSurvivesADecodeAndAnEncode) {
  // Invalid single bytes, a lead byte before a line end, a lead byte at the end, NUL.
  const std::string cases[] = {
      std::string("\x80\xa0\xfd\xfe\xff", 5),
      std::string("a\x81\r\nb", 5),
      std::string("x\x82", 2),
      std::string("a\0b", 3),
      std::string("\x81\x20\x81\x40", 4),
  };
  for (const std::string& bytes : cases) {
    std::u16string text = DecodeCp932(bytes);
    EXPECT_EQ(EncodeCp932(text), bytes);
  }
  std::string all;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail : {0x00, 0x40, 0x7f, 0x80, 0x9e, 0xfc, 0xff}) {
      all.push_back(static_cast<char>(lead));
      all.push_back(static_cast<char>(trail));
    }
  }
  std::u16string text = DecodeCp932(all);
  EXPECT_LE(text.size(), all.size());
  std::string again = EncodeCp932(text);
  // Only the characters that CP932 holds twice may come back in their other form.
  EXPECT_EQ(again.size(), all.size());
  EXPECT_EQ(DecodeCp932(again), text);
}

TEST(Cp932Test, AnInvalidByteDecodesToItsReservedCodePoint) {
  EXPECT_EQ(DecodeCp932(std::string("\xff")), std::u16string(1, char16_t(0xDCFF)));
  EXPECT_TRUE(IsEscapedByte(DecodeCp932(std::string("\x80"))[0]));
}

TEST(Cp932Test, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  EXPECT_EQ(EncodeCp932(u"a\u00e9b"), "a?b");
  // A surrogate pair is one character, also when its low half looks like an escaped byte.
  EXPECT_EQ(EncodeCp932(u"x\U0001F400y"), "x?y");
  EXPECT_EQ(EncodeCp932(u"\U0001F600"), "?");
  std::u16string lone(1, char16_t(0xD800));
  EXPECT_EQ(EncodeCp932(lone + u"z"), "?z");
}

TEST(Cp932Test, LongTextsWithManyInvalidBytesConvertInOnePass) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += (i % 3 == 0) ? "\xff" : "\x82\xa0";
  std::u16string text = DecodeCp932(bytes);
  EXPECT_EQ(EncodeCp932(text), bytes);
}

}  // namespace
}  // namespace bextu

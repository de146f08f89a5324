/*
 * Checks the conversion of UTF-8 bytes to UTF-16 text and back, including bytes that form no
 * character, which decode to reserved units so that the encoder can restore them. Correct answers
 * come from the system's iconv, from hand-written tables and from a plain unit-by-unit encoder
 * kept here for comparison. Random input is checked by its round trip and, for decoding by lines,
 * against the plain decoder. The encoder adds to the string it is given, so tests start with an
 * empty string or with a marker that must survive.
 */
#include "platform/utf8_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/system_iconv.h"

namespace bextu {
namespace {

// The reserved code point of byte `b`.
std::u16string Escaped(int b) {
  // Byte 0xE3 becomes the unit 0xDCE3. Bytes from 0x80 up land in 0xDC80 to 0xDCFF, low surrogates
  // that well-formed text never holds alone, so they cannot be mistaken for a character.
  return std::u16string(1, static_cast<char16_t>(0xDC00 + b));
}

std::u16string Decode(std::string_view bytes) {
  std::u16string out;
  DecodeUtf8(bytes, out);
  return out;
}

std::u16string FromUtf16Le(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The low byte comes first: E5 65 gives 0x65E5. Without the unsigned casts a byte such as 0xE5
    // could be sign-extended, and the OR would then spoil the high half.
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

TEST(Utf8CodecTest, EveryCharacterConvertsAsTheSystemDoes) {
  // Every code point but the surrogates, in runs so that each one meets several neighbours.
  std::u16string text;
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      text.push_back(static_cast<char16_t>(c));
    } else {
      // For U+1F600 the offset 0xF600 splits into 0x3D and 0x200, which gives the pair D83D DE00.
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  // The units are handed over as raw memory, which is UTF-16LE on a little-endian machine. Naming
  // the byte order keeps iconv from dealing in byte-order marks.
  std::string utf16(reinterpret_cast<const char*>(text.data()), 2 * text.size());
  std::string utf8;
  ASSERT_TRUE(SystemIconv("UTF-8", "UTF-16LE").Convert(utf16, utf8));
  std::string encoded;
  EXPECT_TRUE(EncodeUtf8(text, encoded));
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a failure, and each
  // runs to over four million bytes.
  EXPECT_TRUE(encoded == utf8);
  std::string back;
  ASSERT_TRUE(SystemIconv("UTF-16LE", "UTF-8").Convert(utf8, back));
  EXPECT_TRUE(Decode(utf8) == FromUtf16Le(back));
}

TEST(Utf8CodecTest, BytesOfNoCharacterDecodeOneByOneAndComeBack) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  // F4 90 80 80 would be U+110000, one past the last code point, so its four bytes are escaped
  // singly. E3 81 82 81 shows a whole character being taken before the stray byte that follows it.
  const Case cases[] = {
      {"\x80", Escaped(0x80)},                                          // a stray continuation
      {"a\xE3\x81", u"a" + Escaped(0xE3) + Escaped(0x81)},              // cut short at the end
      {"\xE3\x81z", Escaped(0xE3) + Escaped(0x81) + u"z"},              // cut short by ASCII
      {"\xC0\xAF", Escaped(0xC0) + Escaped(0xAF)},                      // overlong "/"
      {"\xE0\x80\xAF", Escaped(0xE0) + Escaped(0x80) + Escaped(0xAF)},  // overlong
      {"\xED\xA0\x80", Escaped(0xED) + Escaped(0xA0) + Escaped(0x80)},  // a surrogate
      {"\xF4\x90\x80\x80", Escaped(0xF4) + Escaped(0x90) + Escaped(0x80) + Escaped(0x80)},
      {"\xF5\xFF\xFE", Escaped(0xF5) + Escaped(0xFF) + Escaped(0xFE)},
      {"\x82\xA0\x93\xFA", Escaped(0x82) + Escaped(0xA0) + Escaped(0x93) + Escaped(0xFA)},
      {"\xE3\x81\x82\x81", u"あ" + Escaped(0x81)},
      {"\xF0\x9F\x98\x80\xF0\x9F", u"\U0001F600" + Escaped(0xF0) + Escaped(0x9F)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(Decode(c.bytes), c.text);
    std::string out;
    EXPECT_TRUE(EncodeUtf8(c.text, out));
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(Utf8CodecTest, AnyBytesReadAndWriteBackAsThemselves) {
  // Pieces that make valid, cut and broken sequences next to each other.
  const std::string pieces[] = {"a",        "\r\n",     "\xE3\x81\x82", "\xE3",     "\x81",
                                "\xF0\x9F", "\x98\x80", "\xC3\xA9",     "\xED\xA0", "\xFF",
                                "abcdefgh", "\x82\xA0", "\xEF\xBB\xBF", "\n"};
  // The fixed seed gives the same rounds on each run, so a failure can be repeated.
  std::mt19937 random(8);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 10);
    // Neighbours may join: F0 9F followed by 98 80 is the whole character U+1F600, while either
    // piece alone is broken.
    for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
    const std::u16string text = Decode(bytes);
    std::string out;
    EXPECT_TRUE(EncodeUtf8(text, out));
    ASSERT_EQ(out, bytes) << ::testing::PrintToString(bytes);
  }
}

TEST(Utf8CodecTest, TheEncoderSaysWhenTheTextWouldNotReadBack) {
  struct Case {
    std::u16string text;
    std::string bytes;
    bool exact;
  };
  // The result is about reading back, not only about the bytes. Three escaped units write E3 81 82
  // faithfully, yet those bytes decode to one character, so the answer is false; an "x" between
  // them keeps them apart and the answer true.
  const Case cases[] = {
      {u"日本 abc", "\xE6\x97\xA5\xE6\x9C\xAC abc", true},
      {u"a\xD800z", "a?z", false},  // a lone surrogate
      {u"\xDC12", "?", false},      // a low one that stands for no byte
      {Escaped(0xE3) + Escaped(0x81) + Escaped(0x82), "\xE3\x81\x82", false},  // now reads "あ"
      {Escaped(0xE3) + u"x" + Escaped(0x81), "\xE3x\x81", true},
  };
  for (const Case& c : cases) {
    std::string out = "#";
    EXPECT_EQ(EncodeUtf8(c.text, out), c.exact) << c.bytes;
    EXPECT_EQ(out, "#" + c.bytes);
  }
}

TEST(Utf8CodecTest, APrefixDecodesOnlyTheUnitsAskedFor) {
  const std::string bytes = "a\xE6\x97\xA5\xF0\x9F\x98\x80" + std::string(10, ' ');
  struct Case {
    size_t units;
    size_t bytes;
    std::u16string text;
  };
  // The result is the number of bytes used. With room for 3 units, "a" and 日 take 2 units and 4
  // bytes; the pair would make 4 units, so decoding stops there instead of splitting it.
  const Case cases[] = {
      {1, 1, u"a"},
      {2, 4, u"a日"},
      {3, 4, u"a日"},  // the next character takes two units
      {4, 8, u"a日\U0001F600"},
      {5, 9, u"a日\U0001F600 "},
  };
  for (const Case& c : cases) {
    std::u16string out = u"x";
    EXPECT_EQ(DecodeUtf8Prefix(bytes, c.units, out), c.bytes) << c.units;
    EXPECT_EQ(out, u"x" + c.text);
  }
}

TEST(Utf8CodecTest, DecodingByLinesGivesTheSameTextAndWhereEachLineEnds) {
  const std::string pieces[] = {"\r",   "\n",       "\r\n",         "a",        "abcdefghij",
                                "\xE3", "\xE3\x81", "\xE3\x81\x82", "\xC3\xA9", "\xF0\x9F\x98\x80",
                                "\x80", "\t",       "0123456"};
  std::mt19937 random(12);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
    std::vector<LineEnd> expected;
    for (size_t i = 0; i < bytes.size(); ++i) {
      // CR LF counts as one end, placed at its CR: "a\r\n\n" has ends at bytes 1 and 3. Decoding
      // just the bytes before an end is sound, since CR and LF are never inside a multi-byte
      // character.
      if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) {
        expected.push_back({i, Decode(std::string_view(bytes).substr(0, i)).size()});
      }
    }
    // No byte yields more than one unit, so the text fits in bytes.size() units. The one extra
    // keeps a marker after the text even when every byte becomes a unit.
    std::u16string out(bytes.size() + 1, u'#');
    std::vector<LineEnd> ends = {{7, 7}};  // appended to
    const size_t units = DecodeUtf8Lines(bytes, out.data(), ends);
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(out.substr(0, units), Decode(bytes));
    EXPECT_EQ(out[units], u'#');
    ASSERT_EQ(ends.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(ends[i + 1].byte, expected[i].byte);
      EXPECT_EQ(ends[i + 1].unit, expected[i].unit);
    }
  }
}

// The encoder as it was, a unit after another: the reference for the one that writes in pieces.
bool ReferenceEncode(std::u16string_view text, std::string& out) {
  // The string may already hold other text, and the check at the end must decode only what this
  // call added.
  const size_t old = out.size();
  bool exact = true;
  bool escapes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | u >> 6));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // The pair is tested before the escaped range because its low half may lie there too: D83D
      // DC80 is U+1F480, not an escaped byte 0x80. The increment consumes that low half.
      const uint32_t c = 0x10000 + ((u - 0xD800u) << 10) + (text[++i] - 0xDC00u);
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      out.push_back(static_cast<char>(u - 0xDC00));
      escapes = true;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back('?');
      exact = false;
    } else {
      out.push_back(static_cast<char>(0xE0 | u >> 12));
      out.push_back(static_cast<char>(0x80 | (u >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  // Only escaped bytes can join into a character that the text did not hold, so other text needs
  // no second decoding.
  if (exact && escapes) {
    std::u16string again;
    DecodeUtf8(std::string_view(out).substr(old), again);
    exact = again == text;
  }
  return exact;
}

TEST(Utf8CodecTest, TextOfEveryKindEncodesAsAUnitAfterAnotherAcrossThePieces) {
  // Each kind's units in turn (a pair is two), cut to lengths around the encoder's piece, its
  // double and its triple, so that every kind of character, a pair among them, meets its end.
  const std::u16string kinds[] = {
      u"abc \r\n~",
      u"\u00E9\u03B1\u0416\u0080\u07FF",
      u"\u65E5\u3042\u0800\uD7FF\uE000\uFFFF",
      u"\U0001F600\U00010000\U0010FFFF",
      u"\u65E5a\u00E9\U0001F600\u3002\r\n",
      Escaped(0x80) + Escaped(0xE3) + Escaped(0xFF) + u"a" + Escaped(0xC3) + Escaped(0xA9),
      std::u16string(u"x\xD800\xDC12y\xDBFF") + u"\u65E5" + std::u16string(1, u'\xDFFF'),
  };
  for (const std::u16string& kind : kinds) {
    std::u16string all;
    while (all.size() < 3 * kUtf8EncodePiece + 2) all += kind;
    for (size_t times = 0; times <= 3; ++times) {
      const size_t at = times * kUtf8EncodePiece;
      for (size_t size : {at - 2, at - 1, at, at + 1, at + 2}) {
        // For zero pieces, at - 2 and at - 1 wrap round to huge values, which this skips; sizes 0,
        // 1 and 2 remain.
        if (size > at + 2) continue;  // not below zero
        // The cut may fall inside a pair, leaving a lone high surrogate that both encoders must
        // turn into "?" and report as inexact.
        const std::u16string_view text = std::u16string_view(all).substr(0, size);
        SCOPED_TRACE(::testing::Message()
                     << ::testing::PrintToString(kind.substr(0, 3)) << " " << size);
        std::string expected = "#";
        const bool exact = ReferenceEncode(text, expected);
        std::string out = "#";
        ASSERT_EQ(EncodeUtf8(text, out), exact);
        ASSERT_TRUE(out == expected);
        // The kind at every offset from a piece's end, a pair across it among them.
        if (times == 1 && size == at) {
          for (size_t shift = 1; shift < kind.size(); ++shift) {
            // Each leading "a" moves the kind one unit along, so different units of it come to
            // stand at the piece's end.
            const std::u16string shifted = std::u16string(shift, u'a') + std::u16string(text);
            expected = "";
            out = "";
            ASSERT_EQ(EncodeUtf8(shifted, out), ReferenceEncode(shifted, expected));
            ASSERT_TRUE(out == expected);
          }
        }
      }
    }
  }
  // The most bytes a piece takes: three-byte characters and a pair across its end.
  for (size_t pieces = 1; pieces <= 3; ++pieces) {
    // Three bytes for one unit is the densest output, as a pair gives four for two. The pair's
    // high half is the last unit of a piece and its low half the first of the next; the final
    // character shows that encoding resumes at the right unit.
    const std::u16string text =
        std::u16string(pieces * kUtf8EncodePiece - 1, u'\u65E5') + u"\U0001F600\u3042";
    std::string expected;
    std::string out;
    ASSERT_EQ(EncodeUtf8(text, out), ReferenceEncode(text, expected));
    ASSERT_TRUE(out == expected) << pieces;
  }
}

}  // namespace
}  // namespace bextu

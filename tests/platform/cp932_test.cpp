#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/byte_runs.h"
#include "platform/cp932_table.h"
#include "support/system_iconv.h"

namespace bextu {
namespace {

std::u16string FromUtf16Le(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// The reserved code point of byte `b`.
std::u16string Escaped(int b) {
  return std::u16string(1, static_cast<char16_t>(0xDC00 + b));
}

TEST(Cp932Test, DecodesEveryOneAndTwoByteInputAsTheSystemDoes) {
  SystemIconv decoder("UTF-16LE", "CP932");
  std::string out;
  for (int a = 0; a < 256; ++a) {
    const std::string one = Bytes({a});
    const bool single = decoder.Convert(one, out);
    const std::u16string alone = single ? FromUtf16Le(out) : Escaped(a);
    ASSERT_EQ(DecodeCp932(one), alone) << a;
    for (int b = 0; b < 256; ++b) {
      const std::string two = Bytes({a, b});
      std::u16string expected;
      if (decoder.Convert(two, out) && out.size() == 2) {
        expected = FromUtf16Le(out);  // one character of two bytes
      } else {
        expected = alone + DecodeCp932(Bytes({b}));  // the first byte on its own, then the second
      }
      ASSERT_EQ(DecodeCp932(two), expected) << a << " " << b;
    }
  }
}

TEST(Cp932Test, EncodesEveryCharacterAsTheSystemDoes) {
  SystemIconv encoder("CP932", "UTF-16LE");
  std::string out;
  for (uint32_t u = 1; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const char16_t unit = static_cast<char16_t>(u);
    const std::string in(reinterpret_cast<const char*>(&unit), 2);
    const std::string expected = encoder.Convert(in, out) ? out : "?";
    ASSERT_EQ(EncodeCp932(std::u16string(1, unit)), expected) << u;
  }
}

// The two-byte codes of characters that CP932 also holds under another code, which iconv writes.
std::vector<int> DuplicateCodes() {
  std::vector<int> codes;
  for (int code = 0x8140; code <= 0xFCFC; ++code) {
    const std::string bytes = Bytes({code >> 8, code & 0xFF});
    const std::u16string text = DecodeCp932(bytes);
    if (text.size() == 1 && !IsEscapedByte(text[0]) && EncodeCp932(text) != bytes) {
      codes.push_back(code);
    }
  }
  return codes;
}

TEST(Cp932Test, TheCharactersWithTwoCodesAreTheKnownOnes) {
  const std::vector<int> codes = DuplicateCodes();
  EXPECT_EQ(codes.size(), 398u);
  for (int code : codes) {
    EXPECT_TRUE((code >= 0x8790 && code <= 0x879C) || (code >= 0xED40 && code <= 0xEEFC) ||
                (code >= 0xFA4A && code <= 0xFA5B))
        << std::hex << code;
  }
}

TEST(Cp932Test, EveryThreeByteInputReadsBackAsItself) {
  std::set<char16_t> twoCodes;
  for (int code : DuplicateCodes())
    twoCodes.insert(DecodeCp932(Bytes({code >> 8, code & 0xFF}))[0]);
  // Every pair of bytes, before and after a byte of each kind: line ends, ASCII, trail bounds,
  // bytes that are no character, kana, lead bytes of each range and those of the second codes.
  const int kinds[] = {0x00, 0x0D, 0x3F, 0x40, 0x7E, 0x7F, 0x80, 0x81, 0x87, 0x9F, 0xA0,
                       0xA1, 0xDF, 0xE0, 0xED, 0xEE, 0xEF, 0xF0, 0xFA, 0xFC, 0xFD, 0xFF};
  std::string bytes(3, '\0');
  std::u16string text;
  std::u16string again;
  std::string encoded;
  int changedBytes = 0;
  for (int pair = 0; pair < 0x10000; ++pair) {
    for (int kind : kinds) {
      for (bool kindFirst : {true, false}) {
        bytes = kindFirst ? Bytes({kind, pair >> 8, pair & 0xFF})
                          : Bytes({pair >> 8, pair & 0xFF, kind});
        text.clear();
        DecodeCp932(bytes, text);
        encoded.clear();
        ASSERT_TRUE(EncodeCp932(text, encoded));
        again.clear();
        DecodeCp932(encoded, again);
        // No byte pairs with a neighbour it was not read with: the text stays what it was.
        ASSERT_EQ(again, text) << std::hex << pair << " " << kind;
        if (encoded == bytes) continue;
        // Other bytes only for a character written under its other code.
        bool hasTwoCodes = false;
        for (char16_t c : text) hasTwoCodes = hasTwoCodes || twoCodes.count(c) != 0;
        ASSERT_TRUE(hasTwoCodes) << std::hex << pair << " " << kind;
        ++changedBytes;
      }
    }
  }
  EXPECT_GT(changedBytes, 0);
}

TEST(Cp932Test, AnUndecodableLeadByteKeepsItsPlaceBeforeACharacterWithTwoCodes) {
  // 81 EE is no character; EE E1 is one that iconv writes as FA xx, and 81 FA would pair.
  const std::string bytes = Bytes({0x81, 0xEE, 0xE1});
  const std::u16string text = DecodeCp932(bytes);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0], char16_t(0xDC81));
  EXPECT_EQ(EncodeCp932(text), bytes);
}

TEST(Cp932Test, TextWrittenOnceReadsAndWritesTheSameEverAfter) {
  // Settings values and edited pages are text that was never read from bytes: whatever is
  // written once reads back as text that writes the same bytes again.
  const std::u16string pieces[] = {
      u"a",
      u"@",
      u"\r\n",
      u"ｱ",
      u"漢",
      u"≒",
      u"∵",
      u"ⅰ",
      u"￢",
      u"纊",
      u"\u00e9",
      u"\U0001F400",
      std::u16string(1, char16_t(0xDC81)),
      std::u16string(1, char16_t(0xDC87)),
      std::u16string(1, char16_t(0xDCEE)),
      std::u16string(1, char16_t(0xDCFA)),
      std::u16string(1, char16_t(0xDCFF)),
      std::u16string(1, char16_t(0xDCB1)),
      std::u16string(1, char16_t(0xD800)),
  };
  std::mt19937 random(932);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    const int length = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
    const std::string once = EncodeCp932(text);
    const std::u16string read = DecodeCp932(once);
    std::string twice;
    EXPECT_TRUE(EncodeCp932(read, twice)) << round;
    ASSERT_EQ(twice, once) << round;
  }
}

TEST(Cp932Test, TextAcrossTheEncodersPiecesEncodesAsItsParts) {
  // Units whose encoding turns on the units beside them, put across each piece's end: ASCII
  // before them changes nothing, so the whole encodes as the ASCII and the units apart.
  const std::u16string tails[] = {
      u"日本語",
      u"\U0001F400x",                                                 // a pair, written as one "?"
      Escaped(0x81) + u"@",                                           // a lead that would pair
      Escaped(0x81) + Escaped(0x81) + Escaped(0x81) + Escaped(0x40),  // leads one after another
      Escaped(0x81) + Escaped(0xFF) + u"ｱ",
  };
  for (const std::u16string& tail : tails) {
    std::string alone;
    const bool exact = EncodeCp932(tail, alone);
    for (size_t piece : {kEncodePiece, 2 * kEncodePiece}) {
      for (size_t before = piece - 4; before <= piece + 1; ++before) {
        std::string out = "kept";
        EXPECT_EQ(EncodeCp932(std::u16string(before, u'a') + tail, out), exact) << before;
        EXPECT_EQ(out, "kept" + std::string(before, 'a') + alone) << before;
      }
    }
  }
}

TEST(Cp932Test, TheEncoderSaysWhenTheTextWouldNotReadBack) {
  struct Case {
    std::u16string text;
    std::string bytes;
    bool exact;
  };
  const Case cases[] = {
      {u"日本 abc", "\x93\xfa\x96\x7b abc", true},
      {Escaped(0x81) + Escaped(0xFF), "\x81\xff", true},
      {Escaped(0x81) + u"@", "?@", false},  // 81 40 would read as a full-width blank
      {Escaped(0xB1), "?", false},          // B1 reads as a katakana, not as this
      {u"\u00a5", "\x5c", false},           // iconv writes the yen sign as a backslash
      {u"a\u00e9", "a?", false},
      {u"?", "?", true},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(EncodeCp932(c.text, out), c.exact) << c.bytes;
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(DecodeCp932(out) == c.text, c.exact) << c.bytes;
  }
}

TEST(Cp932Test, APrefixDecodesOnlyTheUnitsAskedFor) {
  const std::string bytes = "ab\x93\xfa\x81" + std::string(10, ' ');
  std::u16string out = u"x";
  EXPECT_EQ(DecodeCp932Prefix(bytes, 3, out), 4u);
  EXPECT_EQ(out, u"xab日");
  out.clear();
  EXPECT_EQ(DecodeCp932Prefix(bytes, 4, out), 5u);  // a lead byte before a blank stands alone
  EXPECT_EQ(out, u"ab日" + Escaped(0x81));
  out.clear();
  EXPECT_EQ(DecodeCp932Prefix("ab", 10, out), 2u);
  EXPECT_EQ(out, u"ab");
}

TEST(Cp932Test, DecodingByLinesGivesTheSameTextAndWhereEachLineEnds) {
  // Bytes that make every kind of neighbour for a line end: ASCII runs long and short (the
  // decoder takes eight at a time), double-byte characters, lead bytes left on their own.
  const std::string pieces[] = {"\r",   "\n",       "\r\n", "a",        "abcdefghij", "\x82\xa0",
                                "\x82", "\x93\xfa", "\xb1", "\x81\x40", "\t",         "0123456"};
  std::mt19937 random(12);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
    // Every CR and every LF not after a CR ends a line; its unit follows the text before it.
    std::vector<LineEnd> expected;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) {
        expected.push_back({i, DecodeCp932(std::string_view(bytes).substr(0, i)).size()});
      }
    }
    std::u16string out(bytes.size() + 1, u'#');
    std::vector<LineEnd> ends = {{7, 7}};  // appended to
    const size_t units = DecodeCp932Lines(bytes, out.data(), ends);
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(out.substr(0, units), DecodeCp932(bytes));
    EXPECT_EQ(out[units], u'#');
    ASSERT_EQ(ends.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(ends[i + 1].byte, expected[i].byte);
      EXPECT_EQ(ends[i + 1].unit, expected[i].unit);
    }
  }
}

// What a byte-at-a-time decoder makes of `bytes`: the text, the bytes each unit took, and where
// each line ends (every CR and every LF not after a CR).
struct Reference {
  std::u16string text;
  std::vector<size_t> unitEnds;  // per unit, the offset of the byte after its character
  std::vector<LineEnd> ends;
};

Reference ReferenceDecode(std::string_view bytes) {
  const Cp932Table& t = kCp932Table;
  Reference r;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const char16_t pair =
        i + 1 < bytes.size() ? PairUnit(t, b, static_cast<uint8_t>(bytes[i + 1])) : char16_t{0};
    if ((b == '\r' || b == '\n') && !(b == '\n' && i > 0 && bytes[i - 1] == '\r')) {
      r.ends.push_back({i, r.text.size()});
    }
    r.text.push_back(pair != 0 ? pair : t.single[b]);
    i += pair != 0 ? 2 : 1;
    r.unitEnds.push_back(i);
  }
  return r;
}

// Windows of bytes around the sixteen-byte chunks of the ASCII runs: backgrounds of ASCII, of
// two-byte characters and of both, with a piece of every kind written over them at every offset,
// whole and cut short in and after the piece.
std::vector<std::string> Windows() {
  const std::string backgrounds[] = {
      std::string(40, 'x'),
      "\x82\xa0\x82\xa2\x82\xa4\x93\xfa\x96\x7b\x8c\xea\x82\xa0\x82\xa2\x82\xa4\x93\xfa\x96\x7b"
      "\x8c\xea\x82\xa0\x82\xa2\x82\xa4\x93\xfa\x96\x7b\x8c\xea\x82\xa0\x82\xa2",
      "abc\x93\xfa\x96\x7b\r\nde\x82\xa0\x82\xa0\x82\xa0\x82\xa0xyz0123\x83\x65\x83\x58\xb1\xb2\r\n"
      "\x82\xa0\x82\xa0qrstuvw",
  };
  const std::string pieces[] = {"\r",       "\n",       "\r\n",     "\n\r",
                                "\r\r",     "\x93\xfa", "\x82\r\n", "\x82\n",
                                "\x81\x40", "\xb1",     "\xb1\xdf", "\x80",
                                "\xa0",     "\xfd",     "\xff",     "\x82",
                                "\x81\x7f", "\x81\xfc", "\x7f",     std::string(1, '\0')};
  std::vector<std::string> windows;
  for (const std::string& background : backgrounds) {
    for (const std::string& piece : pieces) {
      for (size_t at = 0; at < background.size(); ++at) {
        std::string bytes = background;
        bytes.replace(at, piece.size(), piece);
        bytes.resize(background.size());
        // Cut in the piece and just after it, so that it ends the bytes, and cut not at all.
        for (size_t length = at + 1; length <= at + piece.size() + 1 && length < bytes.size();
             ++length) {
          windows.push_back(bytes.substr(0, length));
        }
        windows.push_back(bytes);
      }
    }
  }
  return windows;
}

TEST(Cp932Test, EveryWindowDecodesAsAByteAtATimeDecoderDoes) {
  for (const std::string& bytes : Windows()) {
    const Reference r = ReferenceDecode(bytes);
    SCOPED_TRACE(::testing::PrintToString(bytes));
    ASSERT_EQ(DecodeCp932(bytes), r.text);

    // By lines: the same text, no unit written past it, the same line ends appended.
    std::u16string out(bytes.size() + 1, u'#');
    std::vector<LineEnd> ends = {{7, 7}};
    const size_t units = DecodeCp932Lines(bytes, out.data(), ends);
    ASSERT_EQ(out.substr(0, units), r.text);
    ASSERT_EQ(out.substr(units), std::u16string(out.size() - units, u'#'));
    ASSERT_EQ(ends.size(), r.ends.size() + 1);
    for (size_t i = 0; i < r.ends.size(); ++i) {
      ASSERT_EQ(ends[i + 1].byte, r.ends[i].byte) << i;
      ASSERT_EQ(ends[i + 1].unit, r.ends[i].unit) << i;
    }

    // A prefix of every number of units, appended after text already there.
    for (size_t cut = 0; cut <= r.text.size() + 1; ++cut) {
      std::u16string prefix = u"@";
      const size_t taken = DecodeCp932Prefix(bytes, cut, prefix);
      const size_t n = std::min(cut, r.text.size());
      ASSERT_EQ(prefix, u"@" + r.text.substr(0, n)) << cut;
      ASSERT_EQ(taken, n == 0 ? 0 : r.unitEnds[n - 1]) << cut;
    }
  }
}

// The number of ASCII bytes that `bytes` begins with.
size_t AsciiPrefix(const std::string& bytes) {
  size_t n = 0;
  while (n < bytes.size() && static_cast<unsigned char>(bytes[n]) < 0x80) ++n;
  return n;
}

// The ASCII run copier in the form chosen by kSse2, over `bytes` with room for `room` units:
// returns the bytes and units it took, checking that it wrote no unit past those.
template <bool kLines, bool kSse2>
void CheckAsciiRun(const std::string& bytes, size_t room) {
  const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
  std::u16string out(room + 16, u'#');
  std::vector<LineEnd> ends;
  const LineEnds<kLines> lines{begin, out.data(), &ends};
  const unsigned char* p = begin;
  char16_t* dst = out.data();
  char16_t* const dstEnd = dst + room;
  const auto fits = [&](ptrdiff_t units) { return dstEnd - dst >= units; };
  CopyAsciiRun<kLines, kSse2>(p, begin + bytes.size(), dst, fits, lines);

  const size_t n = std::min(AsciiPrefix(bytes), room);  // the ASCII bytes that fit
  ASSERT_EQ(static_cast<size_t>(p - begin), n);
  ASSERT_EQ(static_cast<size_t>(dst - out.data()), n);
  std::u16string expectedOut(out.size(), u'#');
  for (size_t i = 0; i < n; ++i) expectedOut[i] = static_cast<char16_t>(bytes[i]);
  ASSERT_EQ(out, expectedOut);
  std::vector<LineEnd> expected;
  for (const LineEnd& e : ReferenceDecode(bytes.substr(0, n)).ends) {
    if (kLines) expected.push_back(e);
  }
  ASSERT_EQ(ends.size(), expected.size());
  for (size_t i = 0; i < ends.size(); ++i) {
    ASSERT_EQ(ends[i].byte, expected[i].byte);
    ASSERT_EQ(ends[i].unit, expected[i].unit);
  }
}

TEST(Cp932Test, AsciiRunsCopyTheSameInEitherFormAndNeverPastTheRoom) {
  // Both forms of the shared copier (sixteen bytes a step with SSE2, eight without), with and
  // without line ends, stop at the first byte that is not ASCII and at every room that cuts
  // the run short.
  for (const std::string& bytes : Windows()) {
    const size_t ascii = AsciiPrefix(bytes);
    if (ascii == 0) continue;
    SCOPED_TRACE(::testing::PrintToString(bytes));
    for (size_t room = 0; room <= ascii + 1; ++room) {
      CheckAsciiRun<true, false>(bytes, room);
      CheckAsciiRun<false, false>(bytes, room);
      if constexpr (kSse2Runs) {
        CheckAsciiRun<true, kSse2Runs>(bytes, room);
        CheckAsciiRun<false, kSse2Runs>(bytes, room);
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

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

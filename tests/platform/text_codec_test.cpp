#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/system_iconv.h"

namespace bextu {
namespace {

// Adds whole pieces until there are at least `bytes` bytes, so the result may run past that by
// part of a piece. `piece` must not be empty, or the loop would not end.
std::string Repeat(std::string_view piece, size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += piece;
  return out;
}

TEST(TextCodecTest, ALogsBytesDecideItsEncoding) {
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
  const std::string cp932 = "\x93\xFA\x96\x7B";         // 日本
  const std::string part(kDecidingBytes, 'a');
  const std::string day = "\xE6\x97\xA5";  // 日
  // Lines of Japanese text, some 400 characters.
  const std::string text = Repeat("From a\r\n" + utf8 + utf8 + utf8 + "\r\n", 2000);
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"empty", "", TextEncoding::Cp932},
      {"ASCII", "From a\r\nbody\r\n", TextEncoding::Cp932},
      {"a byte-order mark", "\xEF\xBB\xBFplain", TextEncoding::Utf8},
      {"a byte-order mark before bytes of no UTF-8", "\xEF\xBB\xBF\x82\xA0", TextEncoding::Utf8},
      {"UTF-8", "From a\r\n" + utf8, TextEncoding::Utf8},
      {"CP932", "From a\r\n" + cp932, TextEncoding::Cp932},
      {"a bad byte among a few characters", utf8 + "\x80" + utf8, TextEncoding::Cp932},
      {"a few characters cut at the end", utf8 + "\xE6\x97", TextEncoding::Cp932},
      {"a stray byte first", "\xFF" + text, TextEncoding::Utf8},
      {"a stray byte amid", text + "\xFF" + text, TextEncoding::Utf8},
      {"a stray byte last", text + "\xFF", TextEncoding::Utf8},
      {"cut at the end", text + "\xE6\x97", TextEncoding::Utf8},
      {"a stray byte after 15 characters", Repeat(day, 15 * 3) + "\xFF", TextEncoding::Cp932},
      {"a stray byte after 16 characters", Repeat(day, 16 * 3) + "\xFF", TextEncoding::Utf8},
      {"strays first, amid and last", "\xFF" + text + "\x80" + text + "\xC3", TextEncoding::Utf8},
      {"a stray for every 16 characters", Repeat(Repeat(day, 16 * 3) + "\xFF", 2 * kDecidingBytes),
       TextEncoding::Utf8},
      {"a stray for every 15 characters", Repeat(Repeat(day, 15 * 3) + "\xFF", 2 * kDecidingBytes),
       TextEncoding::Cp932},
      {"a 4-byte character", "\xF0\x9F\x98\x80", TextEncoding::Utf8},
      {"a long ASCII start", Repeat("From a\r\n", 3 * kDecidingBytes) + utf8, TextEncoding::Utf8},
      {"a bad byte after the deciding part", utf8 + part + "\x82\xA0", TextEncoding::Utf8},
      {"a bad byte at its end", utf8 + part.substr(utf8.size() + 1) + "\x82", TextEncoding::Cp932},
      {"CP932 after the deciding part", "a" + part + cp932, TextEncoding::Cp932},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectEncoding(c.bytes), c.encoding) << c.what;
  }
  EncodingSniffer bom;
  EXPECT_FALSE(
      bom.Take("\xEF\xBB\xBF"
               "a"));
  EXPECT_TRUE(bom.ByteOrderMark());
  EncodingSniffer none;
  static_cast<void>(none.Take(utf8));
  EXPECT_FALSE(none.ByteOrderMark());
}

TEST(TextCodecTest, TheDecidingPartBeginsAtTheFirstByteOfNoAsciiWhereverItStands) {
  const std::string utf8 = "\xE6\x97\xA5";  // 日
  for (size_t start = 0; start < 24; ++start) {
    SCOPED_TRACE(start);
    const std::string ascii(start, 'a');
    EXPECT_EQ(DetectEncoding(ascii + utf8), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding(ascii + "\x93\xFA"), TextEncoding::Cp932);
    // A bad byte as the part's last byte counts; one past it does not.
    const std::string filler(kDecidingBytes - utf8.size() - 1, 'b');
    EXPECT_EQ(DetectEncoding(ascii + utf8 + filler + "\x82"), TextEncoding::Cp932);
    EXPECT_EQ(DetectEncoding(ascii + utf8 + filler + "b\x82"), TextEncoding::Utf8);
  }
}

TEST(TextCodecTest, TheDecisionIsTheSameInAnyPieces) {
  std::mt19937 random(20);
  const std::string pieces[] = {"a\r\n", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\x82\xA0", "\xC3",
                                "\xA9",  "\x80"};
  // Mostly whole characters in some rounds, so that their strays weigh either way.
  const std::string characters[] = {"\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xC3\xA9"};
  int utf8 = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = "x";  // the first piece holds the first three bytes
    const bool many = round % 2 == 1;
    const int count = static_cast<int>(random() % (many ? 120 : 12));
    for (int i = 0; i < count; ++i) {
      if (many && random() % 24 != 0) {
        bytes += characters[random() % std::size(characters)];
      } else {
        bytes += pieces[random() % std::size(pieces)];
      }
    }
    EncodingSniffer sniffer;
    bool more = sniffer.Take(bytes.substr(0, 3));
    for (size_t at = 3, size = 0; more && at < bytes.size(); at += size) {
      size = 1 + random() % 3;
      more = sniffer.Take(std::string_view(bytes).substr(at, size));
    }
    ASSERT_EQ(sniffer.Result(), DetectEncoding(bytes)) << ::testing::PrintToString(bytes);
    utf8 += sniffer.Result() == TextEncoding::Utf8 ? 1 : 0;
  }
  // Both decisions were made, the pieces cut anywhere.
  EXPECT_GT(utf8, 300);
  EXPECT_LT(utf8, 2700);
}

// The text of a manual page compressed with gzip, read through the system's gzip.
std::string Gunzip(const std::filesystem::path& path) {
  std::string text;
  const std::string command = "gzip -dc '" + path.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  // The text is empty when the pipe cannot be opened.
  if (!pipe) return text;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

// `bytes` with a stray byte 0xFF put in at the start, the middle or the end, or at all three; the
// middle one between two characters.
std::vector<std::string> WithStrays(const std::string& bytes) {
  size_t middle = bytes.size() / 2;
  while (middle < bytes.size() && (static_cast<unsigned char>(bytes[middle]) & 0xC0) == 0x80) {
    ++middle;
  }
  const std::string head = bytes.substr(0, middle);
  const std::string tail = bytes.substr(middle);
  return {"\xFF" + bytes, head + "\xFF" + tail, bytes + "\xFF",
          "\xFF" + head + "\xFF" + tail + "\xFF"};
}

// The number of characters of more than one byte among the first kDecidingBytes of UTF-8 text
// from its first byte that is not ASCII.
size_t Utf8Characters(std::string_view utf8) {
  size_t start = 0;
  while (start < utf8.size() && static_cast<unsigned char>(utf8[start]) < 0x80) ++start;
  size_t count = 0;
  for (const char c : utf8.substr(start, kDecidingBytes)) {
    count += static_cast<unsigned char>(c) >= 0xC0 ? 1 : 0;
  }
  return count;
}

TEST(TextCodecTest, RealJapaneseCp932TextIsNeverTakenForUtf8) {
  // The Japanese manual pages (Debian's manpages-ja), converted to CP932 as an old net's archive
  // would hold them; the pages that CP932 cannot hold are left out. A stray byte or three do not
  // turn the CP932 pages into UTF-8, nor the UTF-8 ones of a few lines of Japanese into CP932.
  const std::filesystem::path folder = "/usr/share/man/ja";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "manpages-ja is not installed";
  int converted = 0;
  int withStrays = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".gz") continue;
    const std::string utf8 = Gunzip(entry.path());
    std::string cp932;
    if (!SystemIconv("CP932", "UTF-8").Convert(utf8, cp932) || cp932 == utf8) continue;
    ++converted;
    EXPECT_EQ(DetectEncoding(cp932), TextEncoding::Cp932) << entry.path();
    EXPECT_EQ(DetectEncoding(utf8), TextEncoding::Utf8) << entry.path();
    for (const std::string& bytes : WithStrays(cp932)) {
      EXPECT_EQ(DetectEncoding(bytes), TextEncoding::Cp932) << entry.path();
    }
    if (Utf8Characters(utf8) < 200) continue;
    ++withStrays;
    for (const std::string& bytes : WithStrays(utf8)) {
      EXPECT_EQ(DetectEncoding(bytes), TextEncoding::Utf8) << entry.path();
    }
  }
  EXPECT_GT(converted, 0);
  EXPECT_GT(withStrays, converted / 2);
}

TEST(TextCodecTest, RandomCp932TextIsNeverTakenForUtf8) {
  // Every character CP932 holds in one or two bytes but ASCII, as its bytes.
  std::vector<std::string> characters;
  for (int b = 0xA1; b <= 0xDF; ++b) characters.push_back(std::string(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string text = DecodeText(TextEncoding::Cp932, bytes);
      if (text.size() == 1 && !IsEscapedByte(text[0])) characters.push_back(bytes);
    }
  }
  std::mt19937 random(932);
  for (int round = 0; round < 20000; ++round) {
    // A line of at least a few non-ASCII characters among ASCII words.
    std::string bytes = "From net " + std::to_string(round) + "\r\n";
    const int count = 4 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      bytes += characters[random() % characters.size()];
      if (random() % 8 == 0) bytes += " word ";
    }
    ASSERT_EQ(DetectEncoding(bytes), TextEncoding::Cp932) << ::testing::PrintToString(bytes);
    if (round % 10 != 0) continue;
    for (const std::string& stray : WithStrays(bytes)) {
      ASSERT_EQ(DetectEncoding(stray), TextEncoding::Cp932) << ::testing::PrintToString(stray);
    }
  }
}

TEST(TextCodecTest, EachEncodingReadsAndWritesItsOwnBytes) {
  const std::string cp932 = "\x93\xFA\x96\x7B\r\n";
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC\r\n";
  EXPECT_EQ(DecodeText(TextEncoding::Cp932, cp932), u"日本\r\n");
  EXPECT_EQ(DecodeText(TextEncoding::Utf8, utf8), u"日本\r\n");
  std::string out;
  EXPECT_TRUE(EncodeText(TextEncoding::Utf8, u"日本\r\n", out));
  // EncodeText appends, so `out` now holds the UTF-8 bytes followed by the CP932 bytes.
  EXPECT_TRUE(EncodeText(TextEncoding::Cp932, u"日本\r\n", out));
  EXPECT_EQ(out, utf8 + cp932);
  out.clear();
  EXPECT_TRUE(EncodeText(TextEncoding::Utf8, u"\U0001F600", out));
  EXPECT_FALSE(EncodeText(TextEncoding::Cp932, u"\U0001F600", out));  // CP932 has no emoji
}

}  // namespace
}  // namespace bextu

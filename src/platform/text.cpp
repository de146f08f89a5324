/*
 * Two layers of conversion share this code. Utf8ToU16 and U16ToUtf8 translate text and put U+FFFD
 * where the input is malformed. The path functions build on them: FromFsBytes takes a path name by
 * name and holds the bytes of a name that is not UTF-8 as units from U+DC00 up, and ToFsPath turns
 * such units back into single bytes. DisplayText reads the same held bytes as CP932 for showing.
 * No state is kept between calls.
 */
#include "platform/text.h"

#include "platform/cp932.h"

namespace bextu {
namespace {

// A byte of a file name held as a code point (see ToFsPath).
bool IsNameByte(char16_t c) {
  return c >= 0xDC00 && c <= 0xDCFF;
}

char16_t NameByte(unsigned char byte) {
  return static_cast<char16_t>(0xDC00 + byte);
}

// A CP932 lead byte: the byte after it (0x40 and above) belongs to the same character.
bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The bytes of a name that is not UTF-8: ASCII as itself, each byte of a wider character held.
void AppendNameBytes(std::string_view name, std::u16string& out) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      continue;
    }
    out.push_back(NameByte(byte));
    // The second byte of a pair can lie in the ASCII range, so it is held together with its lead.
    // The bytes 0x83 0x5C become U+DC83 U+DC5C; taken alone, 0x5C would enter the path as a
    // backslash.
    if (IsLeadByte(byte) && i + 1 < name.size() &&
        static_cast<unsigned char>(name[i + 1]) >= 0x40) {
      out.push_back(NameByte(static_cast<unsigned char>(name[++i])));
    }
  }
}

}  // namespace

std::u16string Utf8ToU16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      bool ok = i + len <= in.size();
      // Keeps the payload bits of the first byte: for a length of 3 the mask is 0x7F >> 3 = 0x0F.
      uint32_t v = c & (0x7F >> len);
      for (size_t k = 1; ok && k < len; ++k) {
        unsigned char t = static_cast<unsigned char>(in[i + k]);
        ok = (t & 0xC0) == 0x80;
        v = (v << 6) | (t & 0x3F);
      }
      // The smallest code point that needs each length, which rejects overlong forms: 0xC0 0xAF
      // gives 0x2F, below 0x80, and so is invalid.
      static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && v >= kMin[len] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
        cp = v;
      } else {
        // Only the first byte is given up, and decoding resumes at the next one. A text ending in
        // 0xE3 0x81 therefore yields two U+FFFD, and a valid character after a bad byte is not
        // swallowed.
        len = 1;
      }
    }
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give
      // 0xD83D and whose lower ten give 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string U16ToUtf8(std::u16string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t cp = in[i];
    // A pair is joined before the test for lone surrogates below, which would otherwise replace
    // both halves.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Widens each char without decoding, so the input has to be ASCII.
std::u16string AsciiToU16(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::filesystem::path ToFsPath(std::u16string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  size_t plain = 0;  // start of the units not yet converted
  // Runs one step past the end so that the last plain run is converted too; that step adds no byte
  // of its own. For "a" followed by U+DC83, the run "a" is written, then the byte 0x83, then an
  // empty run.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsNameByte(path[i])) continue;
    bytes += U16ToUtf8(path.substr(plain, i - plain));
    if (i < path.size()) bytes.push_back(static_cast<char>(path[i] - 0xDC00));
    plain = i + 1;
  }
  return std::filesystem::path(std::move(bytes));
}

std::u16string FromFsBytes(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t begin = 0;
  // An empty name is still visited when the path ends in a slash, and begin then moves past the
  // size and ends the loop. Names are judged separately, so one that is not UTF-8 leaves its
  // neighbours as text. Cutting at the slash byte splits no character, as 0x2F is no later byte in
  // UTF-8 or CP932.
  while (begin <= bytes.size()) {
    size_t end = bytes.find('/', begin);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view name = bytes.substr(begin, end - begin);
    const std::u16string text = Utf8ToU16(name);
    // U+FFFD from the decoder marks bytes that are not UTF-8; the character itself is 3 bytes.
    const bool utf8 = text.find(u'\uFFFD') == std::u16string::npos || U16ToUtf8(text) == name;
    if (utf8) {
      out += text;
    } else {
      AppendNameBytes(name, out);
    }
    if (end < bytes.size()) out.push_back(u'/');
    begin = end + 1;
  }
  return out;
}

std::u16string FromFsPath(const std::filesystem::path& path) {
  return FromFsBytes(path.native());
}

// The result is for reading: decoded characters no longer carry the bytes of the name, so ToFsPath
// would write them as UTF-8.
std::u16string DisplayText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!IsNameByte(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    std::string bytes;
    // The whole run is collected before decoding because a two-byte character occupies two units
    // here.
    while (i < text.size() && IsNameByte(text[i])) {
      bytes.push_back(static_cast<char>(text[i++] - 0xDC00));
    }
    DecodeCp932(bytes, out);
  }
  return out;
}

std::u16string DecimalText(int64_t value) {
  return AsciiToU16(std::to_string(value));
}

// Maps one unit to one unit, so a folded name keeps its length. Full-width Ａ (U+FF21) becomes
// U+FF41, while Ё (U+0401) needs its own case because its small form is 0x50 away, at U+0451.
char16_t FoldCase(char16_t c) {
  // Each alphabet's upper-case letters lie 0x20 below their lower-case ones; Greek has no
  // letter at U+03A2, and Cyrillic Ё stands apart from the run.
  const bool upper = (c >= u'A' && c <= u'Z') || (c >= u'Ａ' && c <= u'Ｚ') ||
                     (c >= u'Α' && c <= u'Ω' && c != 0x03A2) || (c >= u'А' && c <= u'Я');
  if (upper) return static_cast<char16_t>(c + 0x20);
  if (c == u'Ё') return u'ё';
  return c;
}

}  // namespace bextu

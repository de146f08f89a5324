// The Shift-JIS (code page 932) text of logs and settings, converted to and from UTF-16 through
// tables built from the system's iconv.
//
// Bytes that are not valid CP932 decode to the reserved code points U+DC80..U+DCFF (one per byte)
// and encode back to the same byte, so reading a file and writing it again loses nothing, apart
// from the characters that CP932 holds under two codes: they are written under the code iconv
// chooses. A character that CP932 cannot hold is written as "?", and so is a reserved code point
// that would not read back as itself (a lead byte that would pair with the byte after it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bextu {

// Where a line of CP932 bytes ends: the offset of its CR or LF (of the CR of a CR LF) in the bytes
// and of that unit in their text.
struct LineEnd {
  size_t byte;
  size_t unit;
};

// Decodes CP932 bytes to UTF-16, appending to `out`.
void DecodeCp932(std::string_view bytes, std::u16string& out);

// Decodes CP932 bytes to UTF-16.
std::u16string DecodeCp932(std::string_view bytes);

// Decodes the first `units` UTF-16 units of `bytes` (fewer when the bytes end first), appending
// to `out`; returns the number of bytes they took.
size_t DecodeCp932Prefix(std::string_view bytes, size_t units, std::u16string& out);

// Decodes CP932 bytes to UTF-16 into `out`, which has room for one unit per byte, appending to
// `ends` where each line ends (CR LF, CR or LF); returns the number of units written.
size_t DecodeCp932Lines(std::string_view bytes, char16_t* out, std::vector<LineEnd>& ends);

// The units that EncodeCp932 makes room for at a time.
inline constexpr size_t kEncodePiece = 1 << 15;

// Encodes UTF-16 text as CP932, appending to `out`; true when the bytes decode to `text` again,
// false when something was written as "?" or under a code that reads as another character.
bool EncodeCp932(std::u16string_view text, std::string& out);

// Encodes UTF-16 text as CP932.
std::string EncodeCp932(std::u16string_view text);

// True for the code points that stand for an undecodable byte.
inline bool IsEscapedByte(char16_t c) {
  return c >= 0xDC80 && c <= 0xDCFF;
}

}  // namespace bextu

// The Shift-JIS (code page 932) text of logs and settings, converted to and from UTF-16 with iconv.
//
// Bytes that are not valid CP932 decode to the reserved code points U+DC80..U+DCFF (one per byte)
// and encode back to the same byte, so reading a file and writing it again loses nothing. A
// character that CP932 cannot hold is written as "?".
#pragma once

#include <string>
#include <string_view>

namespace bextu {

// Decodes CP932 bytes to UTF-16, appending to `out`.
void DecodeCp932(std::string_view bytes, std::u16string& out);

// Decodes CP932 bytes to UTF-16.
std::u16string DecodeCp932(std::string_view bytes);

// Encodes UTF-16 text as CP932, appending to `out`.
void EncodeCp932(std::u16string_view text, std::string& out);

// Encodes UTF-16 text as CP932.
std::string EncodeCp932(std::u16string_view text);

// The length in UTF-16 units of `text` after an encode and a decode: a surrogate pair, which
// CP932 cannot hold, comes back as one "?".
size_t Cp932RoundTripLength(std::u16string_view text);

// True for the code points that stand for an undecodable byte.
inline bool IsEscapedByte(char16_t c) {
  return c >= 0xDC80 && c <= 0xDCFF;
}

}  // namespace bextu

// The UTF-8 text of logs, converted to and from UTF-16 so that a read and a save lose nothing.
//
// Bytes that are not part of a valid UTF-8 sequence (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a code point past U+10FFFF) decode one by one to the
// reserved code points U+DC80..U+DCFF, as the CP932 codec holds its undecodable bytes, and encode
// back to the same byte. Valid UTF-8 never decodes to those code points (surrogates are invalid),
// so every byte of a file comes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"

namespace bextu {

// How the decoder runs: with the windows of platform/utf8_windows.h where the processor has them,
// or by the scalar loop alone, which the tests hold the windows to. Either gives the same result.
enum class Utf8Form : uint8_t { kBest, kScalar };

// Decodes UTF-8 bytes to UTF-16, appending to `out`.
void DecodeUtf8(std::string_view bytes, std::u16string& out);

// Decodes the first `units` UTF-16 units of `bytes` (fewer when the bytes end first, or when the
// next character would take two units with one left), appending to `out`; returns the number of
// bytes they took.
size_t DecodeUtf8Prefix(std::string_view bytes, size_t units, std::u16string& out,
                        Utf8Form form = Utf8Form::kBest);

// Decodes UTF-8 bytes to UTF-16 into `out`, which has room for one unit per byte, appending to
// `ends` where each line ends (CR LF, CR or LF); returns the number of units written.
size_t DecodeUtf8Lines(std::string_view bytes, char16_t* out, std::vector<LineEnd>& ends,
                       Utf8Form form = Utf8Form::kBest);

// The units that EncodeUtf8 makes room for at a time.
inline constexpr size_t kUtf8EncodePiece = 1 << 15;

// Encodes UTF-16 text as UTF-8, appending to `out`; true when the bytes decode to `text` again,
// false when a lone surrogate was written as "?" or reserved code points wrote bytes that read
// back as a character.
bool EncodeUtf8(std::u16string_view text, std::string& out);

// The length of the valid UTF-8 sequence at the start of `bytes` (1 for ASCII); 0 when the first
// byte begins none, -1 when the bytes end before the sequence they begin could be told valid.
int Utf8SequenceLength(std::string_view bytes);

}  // namespace bextu

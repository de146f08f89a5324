// The encodings a log's text may be in, one seam for every place that decodes or encodes page
// text, and the decision which encoding a log's bytes are in.
//
// A log is UTF-8 when it begins with the UTF-8 byte-order mark, or when the bytes that decide
// hold multi-byte UTF-8 sequences and at most one byte that is no part of one (a stray byte) for
// every kSequencesPerStray of them; else it is CP932 (pure ASCII is the same bytes either way).
// The bytes that decide are the first kDecidingBytes from the first byte that is not ASCII, with
// the whole of a sequence that begins among them. A log's ASCII start (mail headers, a net's
// banner) tells nothing, so the part begins where the encodings differ; from there on, CP932 text
// breaks the rules of UTF-8 within a few characters (its lead bytes 0x81..0x9F are continuation
// bytes, and its two-byte pairs rarely chain into valid sequences: Japanese text in CP932 gives
// far more stray bytes than sequences), while a UTF-8 log with a stray byte here and there (a
// line cut short, a byte of another encoding) still reads as UTF-8 with those bytes kept as they
// are. Looking at a part, not the whole file, lets the reading begin at once on a large log of
// Japanese text; only a log that is ASCII for long is scanned that far first (and one that is
// ASCII throughout, to its end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/utf8_codec.h"

namespace bextu {

enum class TextEncoding : uint8_t { Cp932, Utf8 };

// The UTF-8 byte-order mark.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// How many bytes from the first one that is not ASCII decide a log's encoding.
constexpr size_t kDecidingBytes = size_t{64} << 10;

// How many multi-byte UTF-8 sequences a UTF-8 log holds at least for each stray byte among the
// bytes that decide. A few characters of CP932 text can chain into more sequences than strays
// by chance (seven to one is seen in short pieces of real text), whole pages of it never come
// near one to one.
constexpr size_t kSequencesPerStray = 16;

// Decodes `bytes` in `encoding` to UTF-16, appending to `out`.
void DecodeText(TextEncoding encoding, std::string_view bytes, std::u16string& out);

// Decodes `bytes` in `encoding` to UTF-16.
std::u16string DecodeText(TextEncoding encoding, std::string_view bytes);

// Decodes the first `units` UTF-16 units of `bytes` in `encoding`, appending to `out`; returns
// the number of bytes they took.
size_t DecodeTextPrefix(TextEncoding encoding, std::string_view bytes, size_t units,
                        std::u16string& out);

// Decodes `bytes` in `encoding` into `out` (room for a unit per byte), appending where each line
// ends to `ends`; returns the number of units written.
size_t DecodeTextLines(TextEncoding encoding, std::string_view bytes, char16_t* out,
                       std::vector<LineEnd>& ends);

// Encodes `text` in `encoding`, appending to `out`; true when the bytes decode to `text` again.
bool EncodeText(TextEncoding encoding, std::u16string_view text, std::string& out);

// Decides a log's encoding from its bytes, given from the start a piece after another: the first
// piece holds at least the file's first three bytes, or the whole file.
class EncodingSniffer {
 public:
  // Takes the next bytes; false once the encoding is decided and no more are needed.
  bool Take(std::string_view bytes);
  // The encoding, once Take has returned false or every byte of the file was taken.
  TextEncoding Result() const;
  // True when the file begins with the UTF-8 byte-order mark.
  bool ByteOrderMark() const { return bom_; }
  // True while every byte taken is ASCII.
  bool AsciiSoFar() const { return !bom_ && !inPart_; }

 private:
  bool started_ = false;  // the first piece was taken
  bool bom_ = false;
  bool decided_ = false;
  bool utf8_ = false;     // what was decided
  bool inPart_ = false;   // the first byte that is not ASCII was seen
  size_t partLeft_ = 0;   // bytes of the deciding part not yet checked
  size_t sequences_ = 0;  // multi-byte sequences found
  size_t strays_ = 0;     // bytes found that are no part of a sequence
  std::string carry_;     // the start of a sequence that the last piece cut
};

// The encoding of a whole log held in memory, as EncodingSniffer decides it.
TextEncoding DetectEncoding(std::string_view bytes);

}  // namespace bextu

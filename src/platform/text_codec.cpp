#include "platform/text_codec.h"

#include "platform/byte_runs.h"

namespace bextu {

void DecodeText(TextEncoding encoding, std::string_view bytes, std::u16string& out) {
  if (encoding == TextEncoding::Utf8) {
    DecodeUtf8(bytes, out);
  } else {
    DecodeCp932(bytes, out);
  }
}

std::u16string DecodeText(TextEncoding encoding, std::string_view bytes) {
  std::u16string out;
  DecodeText(encoding, bytes, out);
  return out;
}

size_t DecodeTextPrefix(TextEncoding encoding, std::string_view bytes, size_t units,
                        std::u16string& out) {
  if (encoding == TextEncoding::Utf8) return DecodeUtf8Prefix(bytes, units, out);
  return DecodeCp932Prefix(bytes, units, out);
}

size_t DecodeTextLines(TextEncoding encoding, std::string_view bytes, char16_t* out,
                       std::vector<LineEnd>& ends) {
  if (encoding == TextEncoding::Utf8) return DecodeUtf8Lines(bytes, out, ends);
  return DecodeCp932Lines(bytes, out, ends);
}

bool EncodeText(TextEncoding encoding, std::u16string_view text, std::string& out) {
  if (encoding == TextEncoding::Utf8) return EncodeUtf8(text, out);
  return EncodeCp932(text, out);
}

namespace {

// Whether `sequences` multi-byte sequences and `strays` stray bytes are a UTF-8 log's.
bool Utf8ByWeight(size_t sequences, size_t strays) {
  return sequences > 0 && sequences >= kSequencesPerStray * strays;
}

}  // namespace

bool EncodingSniffer::Take(std::string_view bytes) {
  if (decided_) return false;
  if (!started_) {
    started_ = true;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
      bom_ = decided_ = utf8_ = true;
      return false;
    }
  }
  std::string joined;
  if (!carry_.empty()) {
    joined = carry_ + std::string(bytes);
    carry_.clear();
    bytes = joined;
  }
  size_t i = 0;
  if (!inPart_) {
    // A log's ASCII start can be long (a capture of English menus, say): passed over quickly.
    i = AsciiPrefixLength(bytes);
    if (i == bytes.size()) return true;
    inPart_ = true;
    partLeft_ = kDecidingBytes;
  }
  while (i < bytes.size() && partLeft_ > 0) {
    const int length = Utf8SequenceLength(bytes.substr(i));
    if (length < 0) {
      carry_.assign(bytes.substr(i));  // cut by the piece: checked with the next
      return true;
    }
    size_t step = 1;
    if (length == 0) {
      ++strays_;
    } else {
      step = static_cast<size_t>(length);
      if (length > 1) ++sequences_;
    }
    i += step;
    partLeft_ = partLeft_ > step ? partLeft_ - step : 0;
    // Once even two-byte sequences in all the rest of the part would be too few, it is CP932.
    if (length == 0 && !Utf8ByWeight(sequences_ + (partLeft_ + 1) / 2, strays_)) {
      decided_ = true;
      utf8_ = false;
      return false;
    }
  }
  if (partLeft_ > 0) return true;
  decided_ = true;
  utf8_ = Utf8ByWeight(sequences_, strays_);
  return false;
}

TextEncoding EncodingSniffer::Result() const {
  if (decided_) return utf8_ ? TextEncoding::Utf8 : TextEncoding::Cp932;
  // The file ended: the bytes of a sequence it cuts short are strays.
  return Utf8ByWeight(sequences_, strays_ + carry_.size()) ? TextEncoding::Utf8
                                                           : TextEncoding::Cp932;
}

// What Take returns does not matter here, since Result covers both a decision made and a log that
// ended before one.
TextEncoding DetectEncoding(std::string_view bytes) {
  EncodingSniffer sniffer;
  static_cast<void>(sniffer.Take(bytes));
  return sniffer.Result();
}

}  // namespace bextu

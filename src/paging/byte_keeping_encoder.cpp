#include "paging/byte_keeping_encoder.h"

#include <algorithm>
#include <utility>

namespace bextu {

void ByteKeepingEncoder::Keep(std::string&& bytes) {
  if (held_) return;
  bytes_ = std::move(bytes);
  text_.clear();
  textValid_ = false;
  linesValid_ = false;
}

void ByteKeepingEncoder::Clear() {
  text_.clear();
  bytes_.clear();
  textValid_ = true;
  lines_.clear();
  linesValid_ = false;
}

void ByteKeepingEncoder::SetEncoding(TextEncoding encoding) {
  Clear();
  encoding_ = encoding;
}

const std::u16string& ByteKeepingEncoder::Text() {
  if (!textValid_) {
    text_.clear();
    DecodeText(encoding_, bytes_, text_);
    textValid_ = true;
  }
  return text_;
}

void ByteKeepingEncoder::FindLines() {
  lines_.clear();
  next_ = 0;
  linesValid_ = true;
  const std::u16string_view text = Text();
  const std::string_view bytes = bytes_;
  size_t t = 0;
  size_t b = 0;
  bool differs = false;
  std::string encoded;
  while (t < text.size() && b < bytes.size()) {
    // A CR LF in the text is the bytes' CR LF: trail bytes are never CR or LF.
    size_t tEnd = text.find(u"\r\n", t);
    size_t bEnd = bytes.find("\r\n", b);
    tEnd = tEnd == std::u16string_view::npos ? text.size() : tEnd + 2;
    bEnd = bEnd == std::string_view::npos ? bytes.size() : bEnd + 2;
    if (!differs) {
      encoded.clear();
      EncodeText(encoding_, text.substr(t, tEnd - t), encoded);
      differs = encoded != bytes.substr(b, bEnd - b);
    }
    lines_.push_back({t, tEnd - t, b, bEnd - b, false});
    t = tEnd;
    b = bEnd;
  }
  if (!differs || t != text.size() || b != bytes.size()) lines_.clear();
}

// The next unused line after the line matched last, else the first unused one (a line moved
// up), else the nearest one before the line matched last (a copy). So two lines of one text
// under different codes each keep their own.
const ByteKeepingEncoder::Line* ByteKeepingEncoder::FindLine(std::u16string_view line) {
  const std::u16string_view text = text_;
  const auto holds = [&](const Line& k) { return text.substr(k.text, k.textSize) == line; };
  for (size_t i = next_; i < lines_.size(); ++i) {
    if (lines_[i].used || !holds(lines_[i])) continue;
    lines_[i].used = true;
    next_ = i + 1;
    return &lines_[i];
  }
  for (Line& k : lines_) {
    if (k.used || !holds(k)) continue;
    k.used = true;
    return &k;
  }
  for (size_t i = std::min(next_, lines_.size()); i-- > 0;) {
    if (holds(lines_[i])) return &lines_[i];
  }
  return nullptr;
}

bool ByteKeepingEncoder::Encode(std::u16string_view text, std::string& out) {
  if (!linesValid_) FindLines();
  if (lines_.empty()) return EncodeText(encoding_, text, out);
  bool exact = true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u"\r\n", start);
    end = end == std::u16string_view::npos ? text.size() : end + 2;
    const std::u16string_view line = text.substr(start, end - start);
    if (const Line* k = FindLine(line)) {
      out.append(bytes_, k->bytes, k->bytesSize);
    } else if (!EncodeText(encoding_, line, out)) {
      exact = false;
    }
    start = end;
  }
  return exact;
}

}  // namespace bextu

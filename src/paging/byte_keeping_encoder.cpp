#include "paging/byte_keeping_encoder.h"

#include <algorithm>
#include <utility>

namespace bextu {

void ByteKeepingEncoder::Keep(std::string&& bytes) {
  if (held_) return;
  load_ = nullptr;
  bytes_ = std::move(bytes);
  text_.clear();
  textValid_ = false;
  linesValid_ = false;
}

void ByteKeepingEncoder::KeepLater(int16_t record, size_t units, Loader load) {
  if (held_) return;
  // The page before goes now: a long one would be held beside the new page's text.
  Keep(std::string());
  std::u16string().swap(text_);
  load_ = std::move(load);
  waiting_ = record;
  waitingUnits_ = units;
}

void ByteKeepingEncoder::Load() {
  if (!load_) return;
  const Loader load = std::exchange(load_, nullptr);
  load(bytes_);
}

void ByteKeepingEncoder::Clear() {
  load_ = nullptr;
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
  Load();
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

// Aligns as the least cost of leaving lines out (2 each, new or kept) and of putting an edited
// line in the place of a kept one (3: less than leaving both out, so that an edited line stands
// where it was, and more than leaving one out, so that unchanged lines weigh most). A page holds
// some hundreds of lines at most, so the table of costs stays small.
std::vector<size_t> ByteKeepingEncoder::Align(const std::vector<std::u16string_view>& lines) {
  const std::u16string_view kept = text_;
  const size_t first = std::min(next_, lines_.size());
  const size_t n = lines.size();
  const size_t m = lines_.size() - first;
  const auto same = [&](size_t i, size_t j) {
    const Line& k = lines_[first + j];
    return !k.used && kept.substr(k.text, k.textSize) == lines[i];
  };
  // cost[i * w + j]: the least cost of aligning lines i.. with kept lines first + j...
  const size_t w = m + 1;
  std::vector<size_t> cost((n + 1) * w);
  for (size_t j = 0; j <= m; ++j) cost[n * w + j] = 2 * (m - j);
  for (size_t i = n; i-- > 0;) {
    cost[i * w + m] = 2 * (n - i);
    for (size_t j = m; j-- > 0;) {
      const size_t diagonal = cost[(i + 1) * w + j + 1] + (same(i, j) ? 0 : 3);
      cost[i * w + j] = std::min({diagonal, cost[(i + 1) * w + j] + 2, cost[i * w + j + 1] + 2});
    }
  }
  std::vector<size_t> aligned(n, kNoLine);
  for (size_t i = 0, j = 0; i < n && j < m;) {
    const size_t here = cost[i * w + j];
    if (same(i, j) && here == cost[(i + 1) * w + j + 1]) {
      aligned[i++] = first + j++;
    } else if (here == cost[(i + 1) * w + j + 1] + 3) {
      ++i;
      ++j;
    } else if (here == cost[i * w + j + 1] + 2) {
      ++j;
    } else {
      ++i;
    }
  }
  for (const size_t k : aligned) {
    if (k != kNoLine) lines_[k].used = true;
  }
  return aligned;
}

// The next unused line after the line matched last, else the first unused one (a line moved
// up), else the nearest one before the line matched last (a copy).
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
  // An empty text (a page removed) needs no kept lines, nor a long page's bytes read back.
  if (text.empty()) return true;
  Load();
  if (!linesValid_) FindLines();
  if (lines_.empty()) return EncodeText(encoding_, text, out);
  std::vector<std::u16string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(u"\r\n", start);
    end = end == std::u16string_view::npos ? text.size() : end + 2;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  const std::vector<size_t> aligned = Align(lines);
  bool exact = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line* k = nullptr;
    if (aligned[i] != kNoLine) {
      k = &lines_[aligned[i]];
      next_ = aligned[i] + 1;
    } else {
      k = FindLine(lines[i]);
    }
    if (k) {
      out.append(bytes_, k->bytes, k->bytesSize);
    } else if (!EncodeText(encoding_, lines[i], out)) {
      exact = false;
    }
  }
  return exact;
}

}  // namespace bextu

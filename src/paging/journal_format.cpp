/*
 * Turns a document's base, its steps and a save's marker into checksummed little-endian records,
 * and reads a journal's bytes back into them. Each encoder fills a Payload, which frames itself
 * once its fields are in. ParseJournal checks a record's frame first, then hands the payload to a
 * Reader and keeps the result only if it parsed in full. The encoders and the reading code have no
 * field tags between them, so both must handle the same fields in the same order and widths.
 */
#include "paging/journal_format.h"

#include <xxhash.h>

#include <limits>
#include <utility>

#include "platform/text_codec.h"

namespace bextu {
namespace {

constexpr size_t kFrameSize = 8;  // the payload's length and checksum, 32 bits each

// Writes a payload's length and checksum into the 8 bytes at `out`.
void PutFrame(char* out, std::string_view payload) {
  // Holds `out` by reference, so the second call goes on at byte 4. A length of 300 is written as
  // 2C 01 00 00.
  const auto put = [&out](uint64_t value) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(payload.size());
  put(XXH32(payload.data(), payload.size(), 0));
}

// Appends little-endian numbers and counted strings to a payload, behind room for its frame, so
// that the record is framed in place: a page's bytes are copied once, into the record.
class Payload {
 public:
  explicit Payload(JournalOp op) : bytes_(kFrameSize, '\0') {
    // The kind byte follows the room for the frame, so the length and checksum cover it and no
    // payload is empty.
    bytes_.push_back(static_cast<char>(op));
  }
  void Number(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  void Int16(int16_t value) { Number(static_cast<uint16_t>(value), 2); }
  void Int64(int64_t value) { Number(static_cast<uint64_t>(value), 8); }
  void Bytes(std::string_view text) {
    bytes_.reserve(bytes_.size() + 4 + text.size());
    Number(text.size(), 4);
    bytes_.append(text);
  }
  void Units(std::u16string_view text) {
    // The count is in units, not bytes: a text of two units takes 4 + 2 * 2 = 8 bytes.
    bytes_.reserve(bytes_.size() + 4 + 2 * text.size());
    Number(text.size(), 4);
    for (const char16_t unit : text) Number(unit, 2);
  }
  // The record: the frame filled in before the payload, which is not copied.
  std::string Framed() && {
    // The length and checksum are taken here, after the last field; nothing may be appended later,
    // as the buffer is moved out.
    PutFrame(bytes_.data(), std::string_view(bytes_).substr(kFrameSize));
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
};

// Reads what Payload wrote; every read past the end, and every value out of its range, makes
// the whole payload bad.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return rest_.empty(); }
  uint64_t Number(int size) {
    // After a failure `rest_` is empty, so later numbers come back as 0 and callers can read a
    // whole record before checking ok() once.
    if (rest_.size() < static_cast<size_t>(size)) return Bad();
    uint64_t value = 0;
    for (int i = 0; i < size; ++i)
      value |= static_cast<uint64_t>(static_cast<unsigned char>(rest_[static_cast<size_t>(i)]))
               << (8 * i);
    rest_.remove_prefix(static_cast<size_t>(size));
    return value;
  }
  int16_t Int16() { return static_cast<int16_t>(static_cast<uint16_t>(Number(2))); }
  int64_t Int64() { return static_cast<int64_t>(Number(8)); }
  bool Flag() {
    const uint64_t value = Number(1);
    if (value > 1) Bad();
    return value == 1;
  }
  ClipMark Clip() {
    const int16_t value = Int16();
    if (value < 0 || value > static_cast<int16_t>(ClipMark::Found)) Bad();
    return static_cast<ClipMark>(value);
  }
  std::string Bytes() {
    const uint64_t size = Number(4);
    // The count is checked against what is left before anything is allocated, so a damaged one
    // cannot ask for gigabytes.
    if (size > rest_.size()) return Bad(), std::string();
    std::string text(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return text;
  }
  std::u16string Units() {
    const uint64_t size = Number(4);
    // Halves the rest instead of doubling the count: with 5 bytes left, 2 units pass and 3 are
    // refused.
    if (size > rest_.size() / 2) return Bad(), std::u16string();
    std::u16string text;
    text.reserve(size);
    for (uint64_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(Number(2)));
    return text;
  }
  uint64_t Bad() {
    ok_ = false;
    // Dropping the rest also makes AtEnd() true, so AtEnd() means success only together with ok().
    rest_ = {};
    return 0;
  }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

// On false `base` may be partly filled, so the caller must discard it.
bool ReadBase(Reader& in, JournalBase& base) {
  base.path = in.Units();
  base.size = in.Int64();
  base.digest = in.Number(8);
  base.modifiedNs = in.Int64();
  const uint64_t encoding = in.Number(1);
  if (encoding > static_cast<uint64_t>(TextEncoding::Utf8)) in.Bad();
  base.encoding = static_cast<TextEncoding>(encoding);
  base.byteOrderMark = in.Flag();
  base.net = in.Int16();
  base.netName = in.Units();
  // The number of separators is not stored: changing kSeparatorCount changes the format.
  for (auto& separator : base.separators) separator = in.Units();
  base.pageCount = in.Int16();
  const uint64_t saved = in.Number(4);
  // The list of saved pages is either absent or complete: with a pageCount of 3, 0 or 3 entries
  // pass and 2 do not. This also bounds the loop below by kMaxPages.
  if (base.size < 0 || base.net < 0 || base.net >= kNetCount || base.pageCount < 0 ||
      base.pageCount > kMaxPages || (saved != 0 && saved != static_cast<uint64_t>(base.pageCount)))
    in.Bad();
  int64_t total = 0;
  for (uint64_t i = 0; in.ok() && i < saved; ++i) {
    JournalSavedPage page;
    // A stored length with its top bit set turns negative here and is refused below.
    page.bytes = static_cast<int32_t>(in.Number(4));
    page.headerLength = in.Int16();
    page.clip = in.Clip();
    if (page.bytes < 0 || page.headerLength < 0) in.Bad();
    total += page.bytes;
    base.pages.push_back(page);
  }
  const int64_t bom = base.byteOrderMark ? static_cast<int64_t>(kUtf8Bom.size()) : 0;
  // The pages and the byte-order mark must fill the file exactly: pages of 100 and 50 bytes with
  // the 3-byte mark need a size of 153.
  if (saved != 0 && total + bom != base.size) in.Bad();
  return in.ok() && in.AtEnd();
}

bool ReadStep(JournalOp op, Reader& in, JournalStep& step) {
  step.op = op;
  step.position = in.Int16();
  // A commit at -1 inserts before the first page; a box at -1 holds no text any more.
  const int16_t low = op == JournalOp::Commit || op == JournalOp::Box ? -1 : 0;
  // A refused position needs no early return: the reads below then give zeros and empty strings,
  // and the final check fails.
  if (step.position < low || step.position >= kMaxPages) in.Bad();
  switch (op) {
    case JournalOp::Store:
    case JournalOp::Commit:
      step.clip = in.Clip();
      step.headerLength = in.Int16();
      if (step.headerLength < 0) in.Bad();
      step.bytes = in.Bytes();
      break;
    case JournalOp::Clip:
      step.clip = in.Clip();
      break;
    case JournalOp::Box:
      step.box = in.Units();
      break;
    case JournalOp::Follow:
      step.from = in.Int64();
      step.to = in.Int64();
      // An empty range, with `from` equal to `to`, is accepted.
      if (step.from < 0 || step.to < step.from) in.Bad();
      break;
    // Remove has no field but its position; any byte after it makes the final AtEnd() fail.
    default:
      break;
  }
  return in.ok() && in.AtEnd();
}

}  // namespace

// For a payload already built, kind byte included; it is copied behind its frame, unlike in
// Payload::Framed.
std::string FrameJournalPayload(std::string_view payload) {
  std::string framed(kFrameSize, '\0');
  framed.reserve(kFrameSize + payload.size());
  PutFrame(framed.data(), payload);
  framed += payload;
  return framed;
}

std::string EncodeJournalBase(const JournalBase& base) {
  Payload out(JournalOp::Base);
  out.Units(base.path);
  out.Int64(base.size);
  out.Number(base.digest, 8);
  out.Int64(base.modifiedNs);
  out.Number(static_cast<uint8_t>(base.encoding), 1);
  out.Number(base.byteOrderMark ? 1 : 0, 1);
  out.Int16(base.net);
  out.Units(base.netName);
  for (const auto& separator : base.separators) out.Units(separator);
  out.Int16(base.pageCount);
  // Written apart from pageCount, since a log paged afresh has pages but no entries here.
  out.Number(base.pages.size(), 4);
  for (const JournalSavedPage& page : base.pages) {
    out.Number(static_cast<uint32_t>(page.bytes), 4);
    out.Int16(page.headerLength);
    out.Int16(static_cast<int16_t>(page.clip));
  }
  return std::move(out).Framed();
}

std::string EncodeJournalStep(const JournalStep& step) {
  Payload out(step.op);
  out.Int16(step.position);
  // The cases must mirror those of ReadStep, which also refuses leftover bytes.
  switch (step.op) {
    case JournalOp::Store:
    case JournalOp::Commit:
      out.Int16(static_cast<int16_t>(step.clip));
      out.Int16(step.headerLength);
      out.Bytes(step.bytes);
      break;
    case JournalOp::Clip:
      out.Int16(static_cast<int16_t>(step.clip));
      break;
    case JournalOp::Box:
      out.Units(step.box);
      break;
    case JournalOp::Follow:
      out.Int64(step.from);
      out.Int64(step.to);
      break;
    default:
      break;
  }
  return std::move(out).Framed();
}

std::string EncodeJournalSaved(const JournalSaved& saved) {
  Payload out(JournalOp::Saved);
  out.Units(saved.path);
  out.Int64(saved.size);
  out.Number(saved.digest, 8);
  return std::move(out).Framed();
}

JournalContents ParseJournal(std::string_view bytes) {
  JournalContents contents;
  // Without the magic wholeBytes stays 0, while a journal of the magic alone gives 16.
  if (!bytes.starts_with(kJournalMagic)) return contents;
  size_t at = kJournalMagic.size();
  contents.wholeBytes = at;
  while (bytes.size() - at >= kFrameSize) {
    Reader frame(bytes.substr(at, kFrameSize));
    const uint64_t size = frame.Number(4);
    const auto sum = static_cast<uint32_t>(frame.Number(4));
    // The loop's condition keeps the subtraction from wrapping. With 100 bytes and `at` at 16, a
    // payload may have up to 76.
    if (size == 0 || size > bytes.size() - at - kFrameSize) break;
    const std::string_view payload = bytes.substr(at + kFrameSize, size);
    if (XXH32(payload.data(), payload.size(), 0) != sum) break;
    const auto op = static_cast<JournalOp>(static_cast<unsigned char>(payload[0]));
    Reader in(payload.substr(1));
    if (op == JournalOp::Base) {
      // A base starts the journal, or follows the save that it describes.
      if (contents.base && !contents.saved) break;
      JournalBase base;
      if (!ReadBase(in, base)) break;
      contents.base = std::move(base);
      // The new base already holds the outcome of the earlier steps, so replaying them on it would
      // apply them twice.
      contents.steps.clear();
      contents.saved.reset();
    } else if (op == JournalOp::Saved) {
      if (!contents.base) break;
      JournalSaved saved;
      saved.path = in.Units();
      saved.size = in.Int64();
      saved.digest = in.Number(8);
      if (!in.ok() || !in.AtEnd() || saved.size < 0) break;
      contents.saved = std::move(saved);
    } else if ((op >= JournalOp::Store && op <= JournalOp::Box) || op == JournalOp::Follow) {
      JournalStep step;
      if (!contents.base || !ReadStep(op, in, step)) break;
      // A step after the marker means that no base followed the save, so the old base and its
      // steps stay in force, and a later base needs a new marker.
      contents.saved.reset();
      contents.steps.push_back(std::move(step));
    } else {
      break;
    }
    // Reached only by an accepted record; each break above leaves wholeBytes at the end of the one
    // before. A 5-byte payload at 16 moves it to 29.
    at += kFrameSize + size;
    contents.wholeBytes = at;
  }
  return contents;
}

}  // namespace bextu

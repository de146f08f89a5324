#include "paging/page_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "paging/document.h"
#include "paging/overflow_file.h"
#include "paging/page_file.h"
#include "paging/record_writer.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "state/up_calls.h"

namespace bextu {
namespace {

// A text whose record form would not fit a record lives in the overflow file; the record then
// holds kOversized as its text length and the place of the text in its text field.
constexpr int16_t kOversized = -1;
constexpr int kRecordHeaderSize = kRecordSize - kRecordTextSize;
constexpr int32_t kCacheByteLimit = kRecordTextSize / 2;  // longer pages are not cached
constexpr size_t kBytesPiece = size_t{1} << 20;  // a long text's stored bytes are read in these

void PutInt16(char* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<char>(u & 0xFF);
  p[1] = static_cast<char>(u >> 8);
}

int16_t GetInt16(const char* p) {
  auto lo = static_cast<uint16_t>(static_cast<unsigned char>(p[0]));
  auto hi = static_cast<uint16_t>(static_cast<unsigned char>(p[1]));
  return static_cast<int16_t>(lo | (hi << 8));
}

int64_t RecordOffset(int16_t record) {
  return static_cast<int64_t>(record) * kRecordSize;
}

// Tells the user, naming `path`, discards the page file and the document and ends the program.
[[noreturn]] void PageFileFailure(AppState& s, int error, std::u16string_view path) {
  ShowFailure(
      s, std::u16string(path) + u"テンポラリファイルの処理に失敗しました。" + DecimalText(error));
  ClosePageFile(s);
  CloseDocument(s);
  QuitProgram(s);
}

// The same, naming the page file, or its folder while there is none.
[[noreturn]] void PageFileFailure(AppState& s, int error) {
  PageFileFailure(s, error, s.store.tempPath.empty() ? s.tempDir : s.store.tempPath);
}

// Ends the program on `error`, else on the failed write of a batch that ended, if any.
void FailOnWriteError(AppState& s, int error) {
  if (error == 0) std::swap(error, s.store.writeError);
  if (error != 0) PageFileFailure(s, error);
}

// Writes every record of a batch to the file before anything else touches it.
void SettleWrites(AppState& s) {
  FailOnWriteError(s, s.store.batch ? s.store.batch->Settle() : 0);
}

void WriteAll(AppState& s, const char* data, size_t size, int64_t offset) {
  SettleWrites(s);
  const int error = WriteAllAt(s.store.fd, std::string_view(data, size), offset);
  if (error != 0) PageFileFailure(s, error);
}

void ReadAll(AppState& s, char* data, size_t size, int64_t offset) {
  SettleWrites(s);
  const int error = ReadAllAt(s.store.fd, data, size, offset);
  if (error != 0) PageFileFailure(s, error);
}

// The room for record r + 1 in the open batch, whose first `filled` bytes the caller sets; null
// without a batch.
char* BatchRoom(AppState& s, int16_t r, size_t filled) {
  if (!s.store.batch) return nullptr;
  char* room = nullptr;
  FailOnWriteError(s, s.store.batch->Add(r, filled, room));
  return room;
}

// Makes a new page file in tempDir; its descriptor, with `path` set to its name.
[[nodiscard]] int MakePageFile(AppState& s, std::u16string& path) {
  int fd = -1;
  const int error = CreatePageFile(s.tempDir, s.tempDirOwn, path, fd);
  if (error != 0) PageFileFailure(s, error, path);
  return fd;
}

void OpenPageFile(AppState& s) {
  std::u16string path;
  s.store.fd = MakePageFile(s, path);
  s.store.tempPath = path;
  s.store.tempOpen = kPageFileOpen;
}

// Makes the overflow file as a page file and removes its name at once: the file lives as long as
// its descriptor, and nothing of it is left behind however the program ends.
void OpenOverflowFile(AppState& s) {
  std::u16string path;
  const int fd = MakePageFile(s, path);
  s.store.overflowFd = fd;
  const int error = RemovePageFileName(path, fd);
  if (error != 0) PageFileFailure(s, error, path);
  s.store.overflowEnd = 0;
  s.store.overflowSpace.assign(kMaxPages, OverflowSpace{});
}

// Entry k becomes entry 0; entries 0..k-1 move down by one.
void MoveToFront(PageStore& c, int k) {
  int16_t tag = c.cacheRecord[k];
  int16_t slot = c.cacheOrder[k];
  for (int j = k; j > 0; --j) {
    c.cacheRecord[j] = c.cacheRecord[j - 1];
    c.cacheOrder[j] = c.cacheOrder[j - 1];
  }
  c.cacheRecord[0] = tag;
  c.cacheOrder[0] = slot;
}

void FillSlot(PageStore& c, int slot, const AppState& s, std::u16string_view text,
              std::string_view bytes) {
  c.cacheClip[slot] = s.clipFlag;
  c.cacheHeaderLength[slot] = s.headerLength;
  c.cacheText[slot].assign(text);
  c.cacheBytes[slot].assign(bytes);
}

// Reads record r + 1 into the page buffer; `bytes` receives the text's bytes in the file. Only
// the page's own text is decoded, not the blanks that fill the record.
void ReadRecord(AppState& s, int16_t r, std::string& bytes) {
  std::string record(kRecordSize, '\0');
  ReadAll(s, record.data(), record.size(), RecordOffset(r));
  ++s.store.fileReads;
  s.clipFlag = static_cast<ClipMark>(GetInt16(record.data()));
  s.headerLength = GetInt16(record.data() + 2);
  int16_t length = GetInt16(record.data() + 4);
  s.articleText.clear();
  const char* text = record.data() + kRecordHeaderSize;
  if (length == kOversized) {
    const OverflowRef ref = GetOverflowRef(text);
    const int error = ReadOverflowText(s.store, ref, bytes);
    if (error != 0) PageFileFailure(s, error);
    s.articleText.reserve(static_cast<size_t>(ref.units));
    DecodeCp932Prefix(bytes, static_cast<size_t>(ref.units), s.articleText);
    return;
  }
  const size_t units = length > 0 ? static_cast<size_t>(length) / 2 : 0;
  const std::string_view field(text, kRecordTextSize);
  const size_t used = DecodeCp932Prefix(field, units, s.articleText);
  bytes.assign(field.substr(0, used));
}

// Hands the CP932 text of record r + 1, as stored, to `sink`: a text in the record at once, a
// long text in pieces, so that a save holds no copy of a long page.
[[nodiscard]] int SendRecordBytes(AppState& s, int16_t r, const PageBytesSink& sink) {
  char head[kRecordHeaderSize + kOverflowRefSize];
  ReadAll(s, head, sizeof head, RecordOffset(r));
  ++s.store.fileReads;
  if (GetInt16(head + 4) != kOversized) {
    std::string bytes(static_cast<size_t>(s.store.recordBytes[r]), '\0');
    ReadAll(s, bytes.data(), bytes.size(), RecordOffset(r) + kRecordHeaderSize);
    return bytes.empty() ? 0 : sink(bytes);
  }
  const OverflowRef ref = GetOverflowRef(head + kRecordHeaderSize);
  if (ref.bytes < 0) PageFileFailure(s, EIO);
  std::string piece;
  for (int64_t from = 0; from < ref.bytes; from += static_cast<int64_t>(kBytesPiece)) {
    const auto size = static_cast<size_t>(std::min<int64_t>(kBytesPiece, ref.bytes - from));
    const int error = ReadOverflowPiece(s.store, ref, from, size, piece);
    if (error != 0) PageFileFailure(s, error);
    if (const int result = sink(piece); result != 0) return result;
  }
  return 0;
}

// Writes the page buffer as record r + 1 with `bytes` as its text, which a fetch decodes to
// `units` UTF-16 units.
void WriteRecord(AppState& s, int16_t r, std::string_view bytes, int64_t units) {
  const int64_t byteLength = 2 * units;
  const bool inRecord = bytes.size() <= kRecordTextSize && byteLength <= INT16_MAX;
  OverflowRef ref{};
  if (!inRecord) {
    if (s.store.overflowFd < 0) OpenOverflowFile(s);
    const int error = WriteOverflowText(s.store, r, bytes, units, ref);
    if (error != 0) PageFileFailure(s, error);
  }
  const size_t filled = kRecordHeaderSize + (inRecord ? bytes.size() : kOverflowRefSize);
  std::string direct;
  char* record = BatchRoom(s, r, filled);
  if (!record) {
    direct.resize(kRecordSize, ' ');
    record = direct.data();
  }
  PutInt16(record, static_cast<int16_t>(s.clipFlag));
  PutInt16(record + 2, s.headerLength);
  char* text = record + kRecordHeaderSize;
  if (inRecord) {
    PutInt16(record + 4, static_cast<int16_t>(byteLength));
    bytes.copy(text, bytes.size());
    s.store.recordBytes[r] = static_cast<int32_t>(bytes.size());
  } else {
    PutInt16(record + 4, kOversized);
    PutOverflowRef(text, ref);
  }
  if (!direct.empty()) WriteAll(s, record, kRecordSize, RecordOffset(r));
}

// Makes the page just fetched, whose bytes are `bytes`, the kept page; its text is decoded from
// them when a store first needs it, so that a long page is not held twice more.
void KeepFetchedPage(PageStore& c, std::string&& bytes) {
  if (c.keptHeld) return;
  c.keptBytes = std::move(bytes);
  c.keptText.clear();
  c.keptTextValid = false;
  c.keptLinesValid = false;
}

// The kept page's text.
const std::u16string& KeptText(PageStore& c) {
  if (!c.keptTextValid) {
    c.keptText.clear();
    DecodeCp932(c.keptBytes, c.keptText);
    c.keptTextValid = true;
  }
  return c.keptText;
}

// Finds the lines of the kept page with their bytes; none when every line's bytes are what
// encoding its text gives, as then encoding a whole text anew keeps them all.
void FindKeptLines(PageStore& c) {
  c.keptLines.clear();
  c.keptNext = 0;
  c.keptLinesValid = true;
  const std::u16string_view text = KeptText(c);
  const std::string_view bytes = c.keptBytes;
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
      EncodeCp932(text.substr(t, tEnd - t), encoded);
      differs = encoded != bytes.substr(b, bEnd - b);
    }
    c.keptLines.push_back({t, tEnd - t, b, bEnd - b, false});
    t = tEnd;
    b = bEnd;
  }
  if (!differs || t != text.size() || b != bytes.size()) c.keptLines.clear();
}

// The kept line whose text is `line`, matched in order: the next unused one after the line
// matched last, else the first unused one (a line moved up), else the nearest one before the
// line matched last (a copy). So two lines of one text under different codes each keep their
// own. Null when the kept page has no line of that text.
const PageStore::KeptLine* FindKeptLine(PageStore& c, std::u16string_view line) {
  const std::u16string_view text = c.keptText;
  const auto holds = [&](const PageStore::KeptLine& k) {
    return text.substr(k.text, k.textSize) == line;
  };
  std::vector<PageStore::KeptLine>& lines = c.keptLines;
  for (size_t i = c.keptNext; i < lines.size(); ++i) {
    if (lines[i].used || !holds(lines[i])) continue;
    lines[i].used = true;
    c.keptNext = i + 1;
    return &lines[i];
  }
  for (PageStore::KeptLine& k : lines) {
    if (k.used || !holds(k)) continue;
    k.used = true;
    return &k;
  }
  for (size_t i = std::min(c.keptNext, lines.size()); i-- > 0;) {
    if (holds(lines[i])) return &lines[i];
  }
  return nullptr;
}

// Encodes `text`, appending to `out`, with the kept bytes of every line the kept page holds, the
// lines matched in order; true when the bytes decode to `text` again.
[[nodiscard]] bool EncodeKeepingLines(PageStore& c, std::u16string_view text, std::string& out) {
  if (!c.keptLinesValid) FindKeptLines(c);
  if (c.keptLines.empty()) return EncodeCp932(text, out);
  bool exact = true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u"\r\n", start);
    end = end == std::u16string_view::npos ? text.size() : end + 2;
    const std::u16string_view line = text.substr(start, end - start);
    if (const PageStore::KeptLine* k = FindKeptLine(c, line)) {
      out.append(c.keptBytes, k->bytes, k->bytesSize);
    } else if (!EncodeCp932(line, out)) {
      exact = false;
    }
    start = end;
  }
  return exact;
}

bool IsPagePosition(int16_t position) {
  return position >= 0 && position < kMaxPages;
}

}  // namespace

void ResetPageStore(AppState& s) {
  for (int p = 0; p < kMaxPages; ++p) s.pageOrder[p] = static_cast<int16_t>(p);
  s.lastPage = -1;
  s.pageCount = 0;
  s.clipCount = 0;
  PageStore& c = s.store;
  for (int k = 0; k < kCacheEntries; ++k) {
    c.cacheRecord[k] = -1;
    c.cacheOrder[k] = static_cast<int16_t>(k);
    c.cacheClip[k] = ClipMark::None;
    c.cacheHeaderLength[k] = 0;
    c.cacheText[k].clear();
    c.cacheBytes[k].clear();
  }
  c.encodedText.clear();
  c.encodedValid = false;
  c.keptText.clear();
  c.keptBytes.clear();
  c.keptTextValid = true;
  c.keptLines.clear();
  c.keptLinesValid = false;
  ClosePageFile(s);
}

void ClosePageFile(AppState& s) {
  PageStore& c = s.store;
  if (c.batch) c.batch->Discard();  // its thread may be writing to the descriptor
  c.writeError = 0;
  // The name goes while the file is still locked, so that it cannot name another run's file by
  // then; a name left behind is removed when the next page file is made.
  if (c.fd >= 0 && !c.tempPath.empty()) static_cast<void>(RemovePageFileName(c.tempPath, c.fd));
  if (c.fd >= 0) close(c.fd);
  c.fd = -1;
  if (c.overflowFd >= 0) close(c.overflowFd);
  c.overflowFd = -1;
  c.overflowSpace.clear();
  c.tempOpen = 0;
  c.tempPath.clear();
  c.overflowEnd = 0;
}

void WritePageRecords(AppState& s) {
  SettleWrites(s);
}

RecordBatch::RecordBatch(PageStore& store) : store_(store) {
  store_.batch = this;
}

RecordBatch::~RecordBatch() {
  const int error = Settle();
  if (store_.writeError == 0) store_.writeError = error;
  store_.batch = nullptr;
}

int RecordBatch::Add(int16_t r, size_t filled, char*& room) {
  if (!waiting_.Takes(r)) {
    const int error = writer_.Write(store_.fd, waiting_);
    if (error != 0) return error;
  }
  room = waiting_.Add(r, filled);
  return 0;
}

int RecordBatch::Settle() {
  const int error = writer_.Finish();
  if (error != 0 || waiting_.Empty()) return error;
  return waiting_.WriteTo(store_.fd);
}

void RecordBatch::Discard() {
  (void)writer_.Finish();  // the page file is going
  waiting_ = RecordBlock();
}

int16_t FetchPage(AppState& s, int16_t& position) {
  s.store.encodedValid = false;
  s.headerText.clear();
  if (s.pageCount == 0) {
    s.clipFlag = ClipMark::None;
    s.headerLength = 0;
    s.articleText.clear();
    return 0;
  }
  if (position < 0 || position > s.lastPage) return -1;
  PageStore& c = s.store;
  int16_t r = s.pageOrder[position];
  int chosen = 0;
  for (int k = 0; k < kCacheEntries; ++k) {
    if (c.cacheRecord[k] == -1) {
      chosen = k;
      break;
    }
    if (c.cacheRecord[k] == r) {
      int slot = c.cacheOrder[k];
      s.clipFlag = c.cacheClip[slot];
      s.headerLength = c.cacheHeaderLength[slot];
      s.articleText = c.cacheText[slot];
      KeepFetchedPage(c, std::string(c.cacheBytes[slot]));
      if (k > 0) MoveToFront(c, k);
      return 0;
    }
    if (k == kCacheEntries - 1) {
      MoveToFront(c, k);
      chosen = 0;
    }
  }
  if (c.tempOpen != kPageFileOpen) PageFileFailure(s, EBADF);
  std::string bytes;
  ReadRecord(s, r, bytes);
  int slot = c.cacheOrder[chosen];
  if (ByteLength(s.articleText) > kCacheByteLimit) {
    c.cacheRecord[chosen] = -1;
    c.cacheClip[slot] = ClipMark::None;
    c.cacheHeaderLength[slot] = 0;
    c.cacheText[slot].clear();
    c.cacheBytes[slot].clear();
  } else {
    c.cacheRecord[chosen] = r;
    FillSlot(c, slot, s, s.articleText, bytes);
  }
  KeepFetchedPage(c, std::move(bytes));
  return 0;
}

int ReadPageBytes(AppState& s, int16_t position, const PageBytesSink& sink) {
  if (s.pageCount == 0) return 0;
  if (position < 0 || position > s.lastPage) return -1;
  if (s.store.tempOpen != kPageFileOpen) PageFileFailure(s, EBADF);
  return SendRecordBytes(s, s.pageOrder[position], sink);
}

ClipMark StoredClipFlag(AppState& s, int16_t position) {
  if (s.pageCount == 0 || position < 0 || position > s.lastPage) return ClipMark::None;
  if (s.store.tempOpen != kPageFileOpen) PageFileFailure(s, EBADF);
  char mark[2];
  ReadAll(s, mark, sizeof mark, RecordOffset(s.pageOrder[position]));
  return static_cast<ClipMark>(GetInt16(mark));
}

int16_t StorePage(AppState& s, int16_t& position) {
  if (!IsPagePosition(position)) return -1;
  PageStore& c = s.store;
  int16_t r = s.pageOrder[position];
  // The bytes to write: the file's own while a log is read, the kept page's for an unchanged
  // page, else the text encoded with the kept bytes of its unchanged lines.
  std::string encoded;
  std::string_view bytes;
  bool exact = true;
  if (c.encodedValid) {
    bytes = c.encodedText;
  } else if (s.articleText == KeptText(c)) {
    bytes = c.keptBytes;
  } else {
    exact = EncodeKeepingLines(c, s.articleText, encoded);
    bytes = encoded;
  }
  // What is recorded is what a later fetch gives, from the cache or from the file. A page read
  // from a log has only its bytes and its length here.
  const std::u16string fetched = exact ? std::u16string() : DecodeCp932(bytes);
  const std::u16string_view text = exact ? std::u16string_view(s.articleText) : fetched;
  const int64_t units = c.encodedValid ? c.encodedUnits : static_cast<int64_t>(text.size());
  for (int k = 0; k < kCacheEntries; ++k) {
    if (c.cacheRecord[k] != r) continue;
    FillSlot(c, c.cacheOrder[k], s, c.encodedValid ? DecodeCp932(bytes) : text, bytes);
    if (k > 0) MoveToFront(c, k);
    break;
  }
  if (c.tempOpen != kPageFileOpen) OpenPageFile(s);
  WriteRecord(s, r, bytes, units);
  return 0;
}

int16_t StoreClipFlag(AppState& s, int16_t position) {
  if (position < 0 || position > s.lastPage) return -1;
  PageStore& c = s.store;
  if (c.tempOpen != kPageFileOpen) PageFileFailure(s, EBADF);
  const int16_t r = s.pageOrder[position];
  for (int k = 0; k < kCacheEntries; ++k) {
    if (c.cacheRecord[k] != r) continue;
    c.cacheClip[c.cacheOrder[k]] = s.clipFlag;
    if (k > 0) MoveToFront(c, k);
    break;
  }
  char mark[2];
  PutInt16(mark, static_cast<int16_t>(s.clipFlag));
  WriteAll(s, mark, sizeof(mark), RecordOffset(r));
  return 0;
}

int16_t CommitPage(AppState& s, int16_t& position) {
  if (s.lastPage >= kMaxPages - 1) return -1;
  int16_t target = position;
  if (s.pageCount != 0) {
    // -1 inserts before the first page.
    if (position < -1 || position > s.lastPage) return -1;
    if (position != s.lastPage) {
      int16_t t = s.pageOrder[s.lastPage + 1];
      for (int i = s.lastPage; i > position; --i) s.pageOrder[i + 1] = s.pageOrder[i];
      s.pageOrder[position + 1] = t;
    }
    target = static_cast<int16_t>(position + 1);
  } else {
    target = 0;
  }
  if (StorePage(s, target) == -1) return -1;
  if (s.pageCount != 0) position = target;
  ++s.lastPage;
  ++s.pageCount;
  return 0;
}

int16_t RemovePage(AppState& s, int16_t& position) {
  if (s.pageCount <= 0) return 0;
  if (position < 0 || position > s.lastPage) return -1;
  (void)FetchPage(s, position);  // checked just above
  if (s.clipFlag != ClipMark::None) --s.clipCount;
  s.clipFlag = ClipMark::None;
  s.headerLength = 0;
  s.articleText.clear();
  if (StorePage(s, position) == -1) return -1;
  if (position != s.lastPage) {
    int16_t removed = s.pageOrder[position];
    for (int i = position; i < s.lastPage; ++i) s.pageOrder[i] = s.pageOrder[i + 1];
    s.pageOrder[s.lastPage] = removed;
  } else if (s.pageCount > 1) {
    --position;
  }
  --s.lastPage;
  --s.pageCount;
  return 0;
}

}  // namespace bextu

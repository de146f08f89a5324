#include "paging/page_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "paging/document.h"
#include "paging/document_journal.h"
#include "paging/log_blocks.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "state/up_calls.h"

namespace bextu {
namespace {

// Bounds a position by the size of the table, not by the last page, because CommitPage stores its
// page one past the last before counting it.
bool IsPagePosition(int16_t position) {
  return position >= 0 && position < kMaxPages;
}

JournalStep JournalStepOf(JournalOp op, int16_t position, ClipMark clip) {
  JournalStep step;
  step.op = op;
  step.position = position;
  step.clip = clip;
  return step;
}

// Writes the page buffer to the record at `position`; the journal records it as the call `op`
// made with `asked`, or not at all for a part of another procedure that it records itself.
int16_t StoreAt(AppState& s, int16_t position, std::optional<JournalOp> op, int16_t asked) {
  if (!IsPagePosition(position)) return -1;
  PageStore& store = PageStoreOf(s);
  if (!op || !store.journal().Recording()) {
    store.Store(s, s.pageOrder[position]);
    return 0;
  }
  const JournalStep step = JournalStepOf(*op, asked, ClipMark::None);
  store.Store(s, s.pageOrder[position], &step);
  TellJournalFailure(s);
  return 0;
}

}  // namespace

void PageStore::Fail(AppState& s, int error, std::u16string_view path) {
  const std::u16string text =
      std::u16string(path) + u"テンポラリファイルの処理に失敗しました。" + DecimalText(error);
  s.platform.FatalFailure(text);
  ShowFailure(s, text);
  // The journal still holds the document's changes: the next start offers them.
  PageStoreOf(s).journal_.Keep();
  ClosePageFile(s);
  CloseDocument(s);
  QuitProgram(s);
}

void PageStore::Fail(AppState& s, int error) {
  Fail(s, error, file_.FailureName(s.tempDir));
}

void PageStore::Check(AppState& s, int error) {
  // When the caller has no error of its own, one left by DiscardBatch is taken and cleared by the
  // swap: with `error` 0 and lostError_ ECANCELED, the two change places and the program ends with
  // ECANCELED.
  if (error == 0) std::swap(error, lostError_);
  if (error != 0) Fail(s, error);
}

void PageStore::Settle(AppState& s) {
  Check(s, batch_ ? batch_->Flush(file_.Descriptor()) : 0);
}

void PageStore::WriteAll(AppState& s, std::string_view bytes, int64_t offset) {
  Settle(s);
  const ErrnoResult written = file_.Write(bytes, offset);
  if (written.Failed()) Fail(s, written.Code());
}

void PageStore::ReadAll(AppState& s, char* data, size_t size, int64_t offset) {
  Settle(s);
  const ErrnoResult read = file_.Read(data, size, offset);
  if (read.Failed()) Fail(s, read.Code());
}

void PageStore::OpenFile(AppState& s) {
  std::u16string failed;
  const ErrnoResult opened = file_.Open(s.tempDir, s.tempDirOwn, s.tempDirShared, failed);
  if (opened.Failed()) Fail(s, opened.Code(), failed);
}

void PageStore::OpenOverflow(AppState& s) {
  std::u16string failed;
  // Beside the page file, which is open by now, in whatever folder it was made.
  const ErrnoResult opened = overflow_.Open(file_.Folder(), s.tempDirOwn, failed);
  if (opened.Failed()) Fail(s, opened.Code(), failed);
}

// Only the page's own text is decoded, not the blanks that fill the record.
std::optional<OverflowRef> PageStore::ReadRecord(AppState& s, int16_t r, PageRecord& head,
                                                 std::u16string& text, std::string& bytes) {
  std::string record(kRecordSize, '\0');
  ReadAll(s, record.data(), record.size(), RecordOffset(r));
  ++fileReads_;
  head = GetRecordHead(record.data());
  text.clear();
  bytes.clear();
  const char* field = record.data() + kRecordHeaderSize;
  if (head.textLength == kOversized) {
    const OverflowRef ref = GetOverflowRef(field);
    DecodeOverflow(s, ref, text);
    return ref;
  }
  const size_t units = head.textLength > 0 ? static_cast<size_t>(head.textLength) / 2 : 0;
  const std::string_view stored(field, kRecordTextSize);
  const size_t used = DecodeTextPrefix(encoding_, stored, units, text);
  bytes.assign(stored.substr(0, used));
  return std::nullopt;
}

// A piece's units are decoded only while more bytes follow than they can take, so that a
// character that a piece's end cuts is decoded whole with the next piece.
void PageStore::DecodeOverflow(AppState& s, const OverflowRef& ref, std::u16string& text) {
  if (ref.bytes < 0 || ref.units < 0) Fail(s, EIO);
  auto left = static_cast<size_t>(ref.units);
  text.reserve(text.size() + left);
  std::string bytes;  // the bytes not decoded yet, then the piece read after them
  size_t kept = 0;
  for (int64_t from = 0; from < ref.bytes && left > 0;) {
    const auto size = static_cast<size_t>(std::min<int64_t>(kStoredPiece, ref.bytes - from));
    bytes.resize(kept + size);
    const ErrnoResult read = overflow_.ReadPiece(ref, from, size, bytes.data() + kept);
    if (read.Failed()) Fail(s, read.Code());
    from += static_cast<int64_t>(size);
    std::string_view rest = bytes;
    if (from == ref.bytes) {
      DecodeTextPrefix(encoding_, rest, left, text);
      return;
    }
    while (left > 0 && rest.size() > kMostBytesPerUnit * std::min(left, kDecodePiece)) {
      const size_t before = text.size();
      rest.remove_prefix(DecodeTextPrefix(encoding_, rest, std::min(left, kDecodePiece), text));
      left -= text.size() - before;
    }
    kept = rest.size();
    std::memmove(bytes.data(), rest.data(), kept);
  }
}

// A text in the record goes at once, a long text in pieces, so that a save holds no copy of a
// long page.
int PageStore::SendBytes(AppState& s, int16_t r, const PageBytesSink& sink) {
  if (!file_.IsOpen()) Fail(s, EBADF);
  char head[kRecordHeaderSize + kOverflowRefSize];
  ReadAll(s, head, sizeof head, RecordOffset(r));
  ++fileReads_;
  if (GetRecordHead(head).textLength != kOversized) {
    std::string bytes(static_cast<size_t>(recordBytes_[r]), '\0');
    ReadAll(s, bytes.data(), bytes.size(), RecordOffset(r) + kRecordHeaderSize);
    return bytes.empty() ? 0 : sink(bytes);
  }
  const OverflowRef ref = GetOverflowRef(head + kRecordHeaderSize);
  if (ref.bytes < 0) Fail(s, EIO);
  std::string piece;
  for (int64_t from = 0; from < ref.bytes; from += static_cast<int64_t>(kStoredPiece)) {
    const auto size = static_cast<size_t>(std::min<int64_t>(kStoredPiece, ref.bytes - from));
    const ErrnoResult read = overflow_.ReadPiece(ref, from, size, piece);
    if (read.Failed()) Fail(s, read.Code());
    if (const int result = sink(piece); result != 0) return result;
  }
  return 0;
}

void PageStore::WriteRecord(AppState& s, int16_t r, std::string_view bytes, int64_t units) {
  const bool inRecord = FitsRecord(bytes.size(), units);
  OverflowRef ref{};
  if (!inRecord) {
    if (!overflow_.IsOpen()) OpenOverflow(s);
    // The kept page may be this record's long text, which the write replaces.
    if (encoder_.WaitingRecord() == r) encoder_.Load();
    const ErrnoResult written = overflow_.Write(r, bytes, units, ref);
    if (written.Failed()) Fail(s, written.Code());
  }
  const size_t filled = kRecordHeaderSize + (inRecord ? bytes.size() : kOverflowRefSize);
  std::string direct;
  char* record = nullptr;
  if (batch_) {
    Check(s, batch_->Add(file_.Descriptor(), r, filled, record));
  } else {
    direct.resize(kRecordSize, ' ');
    record = direct.data();
  }
  const auto textLength = static_cast<int16_t>(inRecord ? 2 * units : kOversized);
  PutRecordHead(record, {s.clipFlag, s.headerLength, textLength});
  char* text = record + kRecordHeaderSize;
  if (inRecord) {
    bytes.copy(text, bytes.size());
    recordBytes_[r] = static_cast<int32_t>(bytes.size());
  } else {
    PutOverflowRef(text, ref);
  }
  if (!direct.empty()) WriteAll(s, direct, RecordOffset(r));
}

void PageStore::Fetch(AppState& s, int16_t r) {
  int entry = 0;
  if (const PageCache::Slot* hit = cache_.Find(r, entry)) {
    s.clipFlag = hit->clipFlag;
    s.headerLength = hit->headerLength;
    s.articleText = hit->text;
    encoder_.Keep(std::string(hit->bytes));
    return;
  }
  if (!file_.IsOpen()) Fail(s, EBADF);
  std::string bytes;
  PageRecord head;
  const std::optional<OverflowRef> stored = ReadRecord(s, r, head, s.articleText, bytes);
  s.clipFlag = head.clipFlag;
  s.headerLength = head.headerLength;
  cache_.Put(entry, r, s.clipFlag, s.headerLength, s.articleText, bytes);
  if (!stored) {
    encoder_.Keep(std::move(bytes));
    return;
  }
  // A long page's bytes stay in the overflow file until a store of its pages needs them.
  encoder_.KeepLater(r, s.articleText.size(), [this, &s, ref = *stored](std::string& kept) {
    const ErrnoResult read = overflow_.Read(ref, kept);
    if (read.Failed()) Fail(s, read.Code());
  });
}

void PageStore::Store(AppState& s, int16_t r, const JournalStep* step) {
  // The bytes to write: the file's own while a log is read, the kept page's for an unchanged
  // page, else the text encoded with the kept bytes of its unchanged lines.
  const PageBufferBytes& read = s.articleBytes;
  std::string encoded;
  std::string_view bytes;
  bool exact = true;
  if (read.valid) {
    bytes = read.text;
  } else if (s.articleText.size() == encoder_.TextSize() && s.articleText == encoder_.Text()) {
    bytes = encoder_.Bytes();
  } else {
    exact = encoder_.Encode(s.articleText, encoded);
    bytes = encoded;
  }
  // What is recorded is what a later fetch gives, from the cache or from the file. A page read
  // from a log has only its bytes and its length here.
  const std::u16string fetched = exact ? std::u16string() : DecodeText(encoding_, bytes);
  const std::u16string_view text = exact ? std::u16string_view(s.articleText) : fetched;
  const int64_t units = read.valid ? read.units : static_cast<int64_t>(text.size());
  if (PageCache::Slot* slot = cache_.Refresh(r)) {
    slot->clipFlag = s.clipFlag;
    slot->headerLength = s.headerLength;
    if (read.valid) {
      slot->text = DecodeText(encoding_, bytes);
    } else {
      slot->text.assign(text);
    }
    slot->bytes.assign(bytes);
  }
  if (!file_.IsOpen()) OpenFile(s);
  WriteRecord(s, r, bytes, units);
  if (step != nullptr && journal_.Recording()) {
    JournalStep done = *step;
    done.clip = s.clipFlag;
    done.headerLength = s.headerLength;
    done.bytes.assign(bytes);
    journal_.Add(done);
  }
}

void PageStore::StoreClip(AppState& s, int16_t r) {
  if (!file_.IsOpen()) Fail(s, EBADF);
  if (PageCache::Slot* slot = cache_.Refresh(r)) slot->clipFlag = s.clipFlag;
  // The mark is the first two bytes of the record, so the header length and text in the file stay
  // untouched.
  char mark[2];
  PutClipMark(mark, s.clipFlag);
  WriteAll(s, std::string_view(mark, sizeof mark), RecordOffset(r));
}

ClipMark PageStore::StoredClip(AppState& s, int16_t r) {
  if (!file_.IsOpen()) Fail(s, EBADF);
  char mark[2];
  ReadAll(s, mark, sizeof mark, RecordOffset(r));
  return GetClipMark(mark);
}

PageRecord PageStore::StoredHead(AppState& s, int16_t r) {
  if (!file_.IsOpen()) Fail(s, EBADF);
  char head[kRecordHeaderSize];
  ReadAll(s, head, sizeof head, RecordOffset(r));
  return GetRecordHead(head);
}

void PageStore::Reset(AppState& s) {
  cache_.Clear();
  s.articleBytes.text.clear();
  s.articleBytes.valid = false;
  SetEncoding(TextEncoding::Cp932, false);
  // First, so that closing the page file does not sync a journal about to go.
  journal_.Remove();
  Close();
}

void PageStore::SetEncoding(TextEncoding encoding, bool byteOrderMark) {
  encoding_ = encoding;
  byteOrderMark_ = byteOrderMark;
  encoder_.SetEncoding(encoding);
}

void PageStore::Close() {
  if (batch_) {
    // Its thread may be writing to the descriptor.
    static_cast<void>(batch_->Discard());
    batch_.reset();
  }
  lostError_ = 0;
  // A kept page still to be read from the long texts' file goes with it.
  if (encoder_.WaitingRecord() != -1) encoder_.Clear();
  // The long texts' file may have a name in a fresh folder that the page file's Close removes.
  overflow_.Close();
  // A signal ends the program through here: what the journal holds reaches the disk first.
  if (journal_.Recording()) static_cast<void>(journal_.Sync());  // a failure keeps what it has
  file_.Close();
}

void PageStore::BeginBatch() {
  if (!batch_) batch_ = std::make_unique<BatchedRecords>();
}

void PageStore::FinishBatch(AppState& s) {
  Settle(s);
  batch_.reset();
}

void PageStore::DiscardBatch() {
  if (!batch_) return;
  // Blocks already handed to the writer are still written; records in the block being filled are
  // dropped, which gives ECANCELED. An earlier unreported error takes precedence.
  const int error = batch_->Discard();
  if (lostError_ == 0) lostError_ = error;
  batch_.reset();
}

PageStore& PageStoreOf(AppState& s) {
  if (!s.store) s.store = PageStoreHolder(new PageStore, [](PageStore* store) { delete store; });
  return *s.store;
}

void ResetPageStore(AppState& s) {
  // Position p starts out at record p. lastPage stays one below pageCount, hence -1 for no pages.
  for (int p = 0; p < kMaxPages; ++p) s.pageOrder[p] = static_cast<int16_t>(p);
  s.lastPage = -1;
  s.pageCount = 0;
  s.clipCount = 0;
  PageStoreOf(s).Reset(s);
}

void ClosePageFile(AppState& s) {
  PageStoreOf(s).Close();
}

int16_t FetchPage(AppState& s, int16_t& position) {
  // From here articleText is the page's text again, and a following Store encodes it instead of
  // taking the bytes of a log.
  s.articleBytes.valid = false;
  s.headerText.clear();
  if (s.pageCount == 0) {
    s.clipFlag = ClipMark::None;
    s.headerLength = 0;
    s.articleText.clear();
    return 0;
  }
  if (position < 0 || position > s.lastPage) return -1;
  PageStoreOf(s).Fetch(s, s.pageOrder[position]);
  return 0;
}

void FetchKnownPage(AppState& s, int16_t position) {
  (void)FetchPage(s, position);
}

int ReadPageBytes(AppState& s, int16_t position, const PageBytesSink& sink) {
  if (s.pageCount == 0) return 0;
  if (position < 0 || position > s.lastPage) return -1;
  return PageStoreOf(s).SendBytes(s, s.pageOrder[position], sink);
}

ClipMark StoredClipFlag(AppState& s, int16_t position) {
  if (s.pageCount == 0 || position < 0 || position > s.lastPage) return ClipMark::None;
  return PageStoreOf(s).StoredClip(s, s.pageOrder[position]);
}

PageRecord StoredPageHead(AppState& s, int16_t position) {
  if (s.pageCount == 0 || position < 0 || position > s.lastPage) return {};
  return PageStoreOf(s).StoredHead(s, s.pageOrder[position]);
}

int16_t StorePage(AppState& s, int16_t& position) {
  return StoreAt(s, position, JournalOp::Store, position);
}

int16_t StoreClipFlag(AppState& s, int16_t position) {
  if (position < 0 || position > s.lastPage) return -1;
  PageStore& store = PageStoreOf(s);
  store.StoreClip(s, s.pageOrder[position]);
  store.journal().Add(JournalStepOf(JournalOp::Clip, position, s.clipFlag));
  TellJournalFailure(s);
  return 0;
}

int16_t CommitPage(AppState& s, int16_t& position) {
  if (s.lastPage >= kMaxPages - 1) return -1;
  // The journal replays the call as it was made, the position before it moved.
  const int16_t asked = s.pageCount != 0 ? position : int16_t{0};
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
  if (StoreAt(s, target, JournalOp::Commit, asked) == -1) return -1;
  if (s.pageCount != 0) position = target;
  ++s.lastPage;
  ++s.pageCount;
  return 0;
}

int16_t RemovePage(AppState& s, int16_t& position) {
  if (s.pageCount <= 0) return 0;
  if (position < 0 || position > s.lastPage) return -1;
  const int16_t asked = position;
  FetchKnownPage(s, position);
  if (s.clipFlag != ClipMark::None) --s.clipCount;
  s.clipFlag = ClipMark::None;
  s.headerLength = 0;
  s.articleText.clear();
  if (StoreAt(s, position, std::nullopt, position) == -1) return -1;
  if (position != s.lastPage) {
    int16_t removed = s.pageOrder[position];
    for (int i = position; i < s.lastPage; ++i) s.pageOrder[i] = s.pageOrder[i + 1];
    s.pageOrder[s.lastPage] = removed;
  } else if (s.pageCount > 1) {
    --position;
  }
  --s.lastPage;
  --s.pageCount;
  PageStoreOf(s).journal().Add(JournalStepOf(JournalOp::Remove, asked, ClipMark::None));
  TellJournalFailure(s);
  return 0;
}

}  // namespace bextu

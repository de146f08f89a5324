#include "paging/pager.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>

#include "paging/log_lines.h"
#include "paging/page_store.h"
#include "paging/separator.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "state/app_state.h"
#include "state/failure_box.h"
#include "state/frm_read_log.h"

namespace bextu {
namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr int32_t kLineEndBytes = 4;
constexpr size_t kLargeBuffer = 1 << 20;  // a page buffer above this was grown by a long line
// A read into the document of a log whose text the document's encoding cannot hold.
constexpr int kNotConvertible = EILSEQ;

// Lines that lie one after another in the reader's block, each with its CR LF, and wait to be
// appended to the page buffer's bytes with one copy: before the buffer's bytes are used or
// changed otherwise, and before the reader leaves the block.
struct PendingBytes {
  const char* begin = nullptr;
  const char* end = nullptr;

  // Appends the lines to `bytes`; none wait then.
  void AppendTo(std::string& bytes) {
    if (begin != end) bytes.append(begin, end);
    begin = end = nullptr;
  }
};

// A line read from a log: its bytes as the file holds them, or converted to the document's
// encoding, and the reader, which can hand a long line's buffers over instead of having them
// copied and keeps each line but the file's last followed by its own line end (null for
// converted bytes). `crLf`: the bytes are followed by CR LF where they lie.
// `pending`: the lines before it whose bytes wait (null for converted bytes).
struct FileLine {
  std::string_view bytes;
  LogLineReader* reader;
  bool crLf;
  PendingBytes* pending;
};

// Appends the bytes of the lines that wait to the page buffer's bytes.
void AppendPending(AppState& s, const FileLine* file) {
  if (file && file->pending) file->pending->AppendTo(s.articleBytes.text);
}

// Gives back the memory of a buffer that a long page left large.
template <typename Text>
void ReleaseLarge(Text& text) {
  if (text.capacity() > kLargeBuffer) Text().swap(text);
}

// Lets the event loop run with the main window disabled, after showing the page count.
void YieldForProgress(AppState& s) {
  FrmArticle& w = s.frmArticle;
  MousePointer pointer = w.Pointer;
  w.Enabled = false;
  // Through the form's bases: this layer has no part of the form's own type information.
  FrmReadLog* dialog = s.frmReadLog.get();
  if (dialog && static_cast<const Form*>(dialog)->Visible) {
    static_cast<ReadLogCount*>(dialog)->lblPageCount.Caption = DecimalText(s.lastPage + 1);
  }
  s.platform.DoEvents();
  w.Enabled = true;
  if (w.Pointer != pointer) w.SetMousePointer(pointer);
}

// A 16-bit header length grown by `bytes`, or false when it would overflow.
[[nodiscard]] bool GrowHeader(int16_t base, int64_t bytes, int16_t& result) {
  int64_t sum = static_cast<int64_t>(base) + bytes;
  if (sum > INT16_MAX) return false;
  result = static_cast<int16_t>(sum);
  return true;
}

// The length of the page buffer's text in UTF-16 units.
int64_t BufferUnits(const AppState& s, const FileLine* file) {
  return file ? s.articleBytes.units : static_cast<int64_t>(s.articleText.size());
}

// AppendText for a line that cannot wait with the lines before it: they are appended, then it.
void AppendNow(AppState& s, std::u16string_view line, const FileLine* file) {
  if (!file) {
    // Room for the line and its end at once: a long line would be copied again for its end.
    std::u16string& text = s.articleText;
    const size_t needed = text.size() + line.size() + kLineEnd.size();
    if (needed > text.capacity()) text.reserve(std::max(needed, 2 * text.capacity()));
    text.append(line);
    text.append(kLineEnd);
    return;
  }
  AppendPending(s, file);
  std::string& bytes = s.articleBytes.text;
  if (file->crLf) {
    bytes.append(file->bytes.data(), file->bytes.size() + 2);
  } else if (file->reader && !file->reader->LastLine()) {
    // Its own CR or LF follows it in the block: taken with it and made CR LF.
    bytes.append(file->bytes.data(), file->bytes.size() + 1);
    bytes.back() = '\r';
    bytes.push_back('\n');
  } else {
    bytes.append(file->bytes);
    bytes.append("\r\n");
  }
}

// Appends `line` and its line end to the page buffer: to its text, or for a line read from a
// file to its bytes and their length. A line that CR LF follows in the reader's block waits
// there, with the lines before it when it follows them.
inline void AppendText(AppState& s, std::u16string_view line, const FileLine* file) {
  if (file) s.articleBytes.units += static_cast<int64_t>(line.size() + kLineEnd.size());
  if (file && file->crLf && file->pending) {
    PendingBytes& pending = *file->pending;
    const char* data = file->bytes.data();
    if (data != pending.end) {
      pending.AppendTo(s.articleBytes.text);
      pending.begin = data;
    }
    pending.end = data + file->bytes.size() + 2;
    return;
  }
  AppendNow(s, line, file);
}

// Empties the page buffer's bytes and their length.
void ClearBytes(AppState& s) {
  ReleaseLarge(s.articleBytes.text);
  s.articleBytes.text.clear();
  s.articleBytes.units = 0;
}

// The page buffer begins anew with `line`, taking over the reader's bytes of a long line.
void BeginText(AppState& s, std::u16string_view line, const FileLine* file) {
  if (!file) {
    ReleaseLarge(s.articleText);
    s.articleText.clear();
  } else {
    size_t units = 0;
    if (file->reader && file->reader->TakeLine(s.articleBytes.text, units)) {
      s.articleBytes.text.append("\r\n");
      s.articleBytes.units = static_cast<int64_t>(units + kLineEnd.size());
      return;
    }
    ClearBytes(s);
  }
  AppendText(s, line, file);
}

// FeedLine for a line that begins a page as a separator, `a` its pattern's result (1..10).
[[nodiscard]] int16_t FeedSeparatorLine(AppState& s, int16_t& position, std::u16string_view line,
                                        const FileLine* file, int16_t a) {
  AppendPending(s, file);
  if (s.headerLength != 0 || BufferUnits(s, file) != 0) {
    if (CommitPage(s, position) == -1) return -1;
  }
  int16_t header = 0;
  if (!GrowHeader(0, ByteLength(line) + kLineEndBytes, header)) {
    // The page before is stored; the one that this line would begin is not.
    StartPage(s);
    if (file) ClearBytes(s);
    return -1;
  }
  BeginText(s, line, file);
  s.headerLength = header;
  s.lineCount = 1;
  s.headerLinesLeft = static_cast<int16_t>(a - 1);
  return 0;
}

// FeedLine for a line of a header that has lines left.
[[nodiscard]] int16_t FeedHeaderLine(AppState& s, std::u16string_view line, const FileLine* file) {
  if (!GrowHeader(s.headerLength, ByteLength(line) + kLineEndBytes, s.headerLength)) return -1;
  AppendText(s, line, file);
  ++s.lineCount;
  if (line.substr(0, 3) == u"---") {
    s.headerLinesLeft = 0;
  } else {
    --s.headerLinesLeft;
  }
  return 0;
}

// FeedLine for a body line that the page limits put on a new page. The page before it is
// committed, also when it is empty, unless `empty` says to skip an empty one.
[[nodiscard]] int16_t FeedLineOfNewPage(AppState& s, int16_t& position, std::u16string_view line,
                                        const FileLine* file, EmptyFirstPage empty) {
  AppendPending(s, file);
  const bool skipped =
      empty == EmptyFirstPage::Skipped && s.headerLength == 0 && BufferUnits(s, file) == 0;
  if (!skipped && CommitPage(s, position) == -1) return -1;
  s.headerLength = 0;
  s.lineCount = 1;
  BeginText(s, line, file);
  return 0;
}

// FeedLine after its yield, with the patterns collected; `file`, when not null, tells where the
// line was read. The body line within the page limits, the most common, is taken here.
[[nodiscard]] inline int16_t FeedCollected(AppState& s, int16_t& position, std::u16string_view line,
                                           const FileLine* file, const NetSeparators& separators,
                                           EmptyFirstPage empty) {
  const int16_t a = separators.Result(line);
  if (a == -1) return -1;
  if (a >= 1) return FeedSeparatorLine(s, position, line, file, a);
  if (s.headerLinesLeft != 0) return FeedHeaderLine(s, line, file);
  if (2 * BufferUnits(s, file) + ByteLength(line) > kPageByteLimit ||
      s.lineCount > kPageLineLimit) {
    return FeedLineOfNewPage(s, position, line, file, empty);
  }
  ++s.lineCount;
  AppendText(s, line, file);
  return 0;
}

// FeedLine with the patterns collected, yielding first while the position asks for it.
[[nodiscard]] inline int16_t FeedLineWithBytes(AppState& s, int16_t& position,
                                               std::u16string_view line, const FileLine* file,
                                               NetSeparators& separators, EmptyFirstPage empty) {
  if ((position + 1) % 10 == 0) {
    AppendPending(s, file);
    YieldForProgress(s);
    separators.Collect(s);
  }
  return FeedCollected(s, position, line, file, separators, empty);
}

// Puts the page buffer's text, decoded from its bytes, in place of them. A long page's bytes go
// as they are decoded, so that the two are never held whole at once.
void DecodeBufferBytes(AppState& s) {
  s.articleBytes.valid = false;
  const TextEncoding encoding = PageStoreOf(s).Encoding();
  if (s.articleBytes.text.size() <= kLargeBuffer) {
    DecodeText(encoding, s.articleBytes.text, s.articleText);
    return;
  }
  DecodeDroppingBytes(encoding, s.articleBytes.text, static_cast<size_t>(s.articleBytes.units),
                      s.articleText);
}

// Feeds the lines of `reader` to the pager after `position` and commits the last page; 0,
// kStepFailed when the pager gave up, or the error of the file. `cancelled` tells whether the
// user stopped it.
[[nodiscard]] int FeedLines(AppState& s, LogLineReader& reader, int16_t& position,
                            bool& cancelled) {
  std::u16string_view line;
  // The line's bytes as read, or converted; Next gives the bytes into `read`, not a copy of them,
  // which would wait for Next's stores to finish.
  PendingBytes pending;
  FileLine read{{}, &reader, false, &pending};
  FileLine converted{{}, nullptr, true, nullptr};
  std::string convertedBytes;  // with a line end
  std::u16string wholeLine;    // a long line's text, to be converted
  PageStore& store = PageStoreOf(s);
  const bool opening = s.pageCount == 0;
  bool more = reader.Next(line, read.bytes);
  if (!more && reader.Error() != 0) return reader.Error();
  // The encoding is known now, even for a log of no lines (perhaps a byte-order mark alone). A
  // read that opens the document gives it the log's encoding; another converts to the document's.
  if (opening) store.SetEncoding(reader.Encoding(), reader.ByteOrderMark());
  const bool convert = reader.Encoding() != store.Encoding();
  NetSeparators separators(s);
  for (; more; more = reader.Next(line, read.bytes)) {
    const FileLine* file = &read;
    if (convert) {
      // Of a long line the reader gives only the head as text.
      if (read.bytes.size() >= kLongLineBytes) {
        wholeLine.clear();
        DecodeText(reader.Encoding(), read.bytes, wholeLine);
        line = wholeLine;
      }
      convertedBytes.clear();
      if (!EncodeText(store.Encoding(), line, convertedBytes)) return kNotConvertible;
      // The line end first: appending it may move the bytes.
      convertedBytes += "\r\n";
      converted.bytes = std::string_view(convertedBytes.data(), convertedBytes.size() - 2);
      file = &converted;
    } else {
      read.crLf = reader.CrLfFollows();
    }
    if (FeedLineWithBytes(s, position, line, file, separators, EmptyFirstPage::Committed) == -1) {
      return kStepFailed;
    }
    if (s.pagingCancel == -1) {
      cancelled = true;
      return 0;
    }
    if (reader.LeavesBlock()) AppendPending(s, file);
  }
  if (reader.Error() != 0) return reader.Error();
  if (!s.articleBytes.text.empty()) {
    s.clipFlag = ClipMark::None;
    if (CommitPage(s, position) == -1) return kStepFailed;
  }
  return 0;
}

// Reads the log at `path` into the page store after `position`, as FeedLines; a whole read gives
// `read`, when there is one, what it read.
[[nodiscard]] int ReadLines(AppState& s, const std::filesystem::path& path, int16_t& position,
                            bool& cancelled, LogRead* read) {
  LogLineReader reader;
  if (const ErrnoResult opened = reader.Open(path); opened.Failed()) return opened.Code();
  StartPage(s);
  s.clipFlag = ClipMark::None;
  s.pagingCancel = 0;
  EncodedTextScope encoded(s);
  const int error = FeedLines(s, reader, position, cancelled);
  if (error != 0 || cancelled) return error;
  encoded.Finish();
  if (read) *read = reader.Read();
  return 0;
}

}  // namespace

EncodedTextScope::EncodedTextScope(AppState& s) : s_(s) {
  s_.articleText.clear();
  s_.articleBytes.text.clear();
  s_.articleBytes.units = 0;
  s_.articleBytes.valid = true;
}

EncodedTextScope::~EncodedTextScope() {
  if (!finished_) std::u16string().swap(s_.articleText);
  s_.articleBytes.valid = false;
  std::string().swap(s_.articleBytes.text);
  s_.articleBytes.units = 0;
}

void EncodedTextScope::Finish() {
  finished_ = true;
  DecodeBufferBytes(s_);
}

void StartPage(AppState& s) {
  s.headerLinesLeft = 0;
  s.lineCount = 0;
  s.headerLength = 0;
  s.articleText.clear();
  s.headerText.clear();
}

void NetSeparators::Collect(const AppState& s) {
  count_ = 0;
  for (const auto& row : s.nets.separator) {
    const std::u16string& pattern = row[s.currentNet];
    // Made in place: a copy of a new one would wait for its constructor's stores.
    if (!pattern.empty()) std::construct_at(&patterns_[count_++], pattern);
  }
}

int16_t LineFeeder::Feed(int16_t& position, std::u16string_view line) {
  s_.articleBytes.valid = false;
  return FeedLineWithBytes(s_, position, line, nullptr, separators_, empty_);
}

int16_t FeedReadLine(AppState& s, int16_t& position, std::u16string_view line,
                     std::string_view bytes, const NetSeparators& separators) {
  const FileLine file{bytes, nullptr, false, nullptr};
  return FeedCollected(s, position, line, &file, separators, EmptyFirstPage::Committed);
}

int16_t FeedLine(AppState& s, int16_t& position, std::u16string_view line) {
  return LineFeeder(s).Feed(position, line);
}

int16_t ReadLogPages(AppState& s, std::u16string_view path, int16_t& position, LogRead* read) {
  s.frmArticle.SetMousePointer(MousePointer::Hourglass);
  int error = 0;
  bool cancelled = false;
  {
    // The pages read stay in the document whatever ends the read, so their records are written.
    RecordBatch batch(s);
    try {
      error = ReadLines(s, ToFsPath(path), position, cancelled, read);
    } catch (const std::bad_alloc&) {
      // A log too large for the memory ends this read, not the program.
      error = ENOMEM;
    }
    batch.Finish();
  }
  s.frmArticle.SetMousePointer(MousePointer::Default);
  if (error == 0 && !cancelled) return 0;

  std::u16string text(path);
  if (cancelled) {
    text += u"の読み込みを中止しました。";
  } else if (error == kNotConvertible) {
    text += u"には、この文書の文字コード(";
    text += PageStoreOf(s).Encoding() == TextEncoding::Utf8 ? u"UTF-8" : u"Shift-JIS";
    text += u")で表せない文字があるため、読み込めません。";
  } else {
    text += u"の読み込みに失敗しました。" + DecimalText(error);
  }
  ShowFailure(s, text);
  return -1;
}

}  // namespace bextu

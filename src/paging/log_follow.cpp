#include "paging/log_follow.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "paging/page_store.h"
#include "paging/pager.h"
#include "platform/byte_runs.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "state/app_state.h"
#include "state/failure_box.h"

namespace bextu {
namespace {

constexpr size_t kTailBytes = 64;       // compared at each check that finds the file changed
constexpr size_t kBackRead = 1 << 16;   // the opening looks back for a line end in these
constexpr size_t kReadPiece = 1 << 20;  // new bytes are read in these
constexpr std::u16string_view kLineEnd = u"\r\n";

// The end of the last whole line in `bytes`: after its LF, or after a CR that a byte follows (a
// CR at the very end may be the first half of a CR LF). 0 when no line is whole.
size_t WholeLinesEnd(std::string_view bytes) {
  const size_t lf = bytes.rfind('\n');
  size_t end = lf == std::string_view::npos ? 0 : lf + 1;
  const size_t cr = bytes.rfind('\r');
  if (cr != std::string_view::npos && cr + 1 < bytes.size()) end = std::max(end, cr + 1);
  return end;
}

// The header lines still to come after the page `text` whose header is its first `headerLength`
// bytes, as the pager left them when it took the page's last line.
int16_t HeaderLinesLeft(const AppState& s, std::u16string_view text, int16_t headerLength) {
  if (headerLength == 0) return 0;
  const NetSeparators separators(s);
  size_t start = 0;
  size_t end = text.find(kLineEnd);
  if (end == std::u16string_view::npos) return 0;
  int left = std::max<int>(separators.Result(text.substr(0, end)) - 1, 0);
  for (;;) {
    start = end + kLineEnd.size();
    if (left == 0 || static_cast<int64_t>(2 * start) >= headerLength)
      return static_cast<int16_t>(left);
    end = text.find(kLineEnd, start);
    if (end == std::u16string_view::npos) return static_cast<int16_t>(left);
    if (text.substr(start, 3) == u"---") {
      left = 0;
    } else {
      --left;
    }
  }
}

// The log's own lines are paged again by a replay: the journal records none of their pages.
class JournalPause {
 public:
  explicit JournalPause(Journal& journal) : journal_(journal) { journal_.SetPaused(true); }
  ~JournalPause() { journal_.SetPaused(false); }
  JournalPause(const JournalPause&) = delete;
  JournalPause& operator=(const JournalPause&) = delete;

 private:
  Journal& journal_;
};

}  // namespace

int LogFollower::Open(const std::filesystem::path& path, const FileIdentity& read,
                      TextEncoding encoding, bool bom, std::optional<bool> ascii) {
  path_ = path;
  file_ = OpenRegularFile(path, O_RDONLY);
  if (!file_.IsOpen()) {
    if (errno == kNotARegularFile || errno == EISDIR) return kNotAsRead;
    return errno != 0 ? errno : EIO;
  }
  struct stat st {};
  if (fstat(file_.Get(), &st) != 0) return errno != 0 ? errno : EIO;
  if (!IdentityOf(st).SameFile(read) || st.st_size < read.size) {
    return kNotAsRead;
  }
  identity_ = read;
  openedAt_ = read.size;
  readEnd_ = read.size;
  takenEnd_ = read.size;
  // The bytes after the read's last whole line, found looking back from its end; a byte-order
  // mark is no line's.
  const int64_t start = bom ? std::min<int64_t>(kUtf8Bom.size(), read.size) : 0;
  std::string back;
  int64_t from = read.size;
  while (from > start && WholeLinesEnd(back) == 0) {
    const int64_t piece = std::min<int64_t>(kBackRead, from - start);
    from -= piece;
    std::string bytes(static_cast<size_t>(piece), '\0');
    if (const int error = ReadAllAt(file_.Get(), bytes.data(), bytes.size(), from).Code();
        error != 0) {
      return error == EIO ? kNotAsRead : error;
    }
    back.insert(0, bytes);
  }
  // Whether the log is ASCII so far: as the read found it, else looked at up to its first other
  // byte, as a read decides.
  asciiSoFar_ = encoding == TextEncoding::Cp932 && !bom && ascii.value_or(true);
  std::string piece;
  for (int64_t at = 0; asciiSoFar_ && !ascii && at < read.size;
       at += static_cast<int64_t>(piece.size())) {
    piece.resize(static_cast<size_t>(std::min<int64_t>(kBackRead, read.size - at)));
    if (const int error = ReadAllAt(file_.Get(), piece.data(), piece.size(), at).Code();
        error != 0) {
      return error == EIO ? kNotAsRead : error;
    }
    asciiSoFar_ = AsciiPrefixLength(piece) == piece.size();
  }
  tail_ = back.substr(back.size() - std::min(back.size(), kTailBytes));
  carry_ = back.substr(WholeLinesEnd(back));
  hasOpenLine_ = !carry_.empty();
  openLine_ = carry_;
  if (!openLine_.empty() && openLine_.back() == '\r') openLine_.pop_back();
  return 0;
}

FollowStop LogFollower::ReadNew(int64_t limit) {
  struct stat st {};
  if (fstat(file_.Get(), &st) != 0) {
    error_ = errno != 0 ? errno : EIO;
    return FollowStop::Failed;
  }
  // A file that lost its name still holds what was written to it before: that is read too.
  FollowStop gone = FollowStop::None;
  const FileIdentity now = IdentityOf(st);
  if (st.st_nlink == 0) {
    gone = FollowStop::Deleted;
  } else if (const std::optional<FileIdentity> named = IdentityAt(path_);
             !named && errno != ENOENT && errno != ENOTDIR) {
    error_ = errno != 0 ? errno : EIO;
    return FollowStop::Failed;
  } else if (!named || !named->SameFile(now)) {
    gone = FollowStop::Replaced;  // moved away (a rotation's first step), or another file there
  }
  const int64_t end = std::min(now.size, limit);
  if (now == identity_ && readEnd_ >= end) return gone;
  if (now.size < readEnd_) return FollowStop::Truncated;
  if (!tail_.empty()) {
    std::string tail(tail_.size(), '\0');
    const int error = ReadAllAt(file_.Get(), tail.data(), tail.size(),
                                readEnd_ - static_cast<int64_t>(tail.size()))
                          .Code();
    if (error == EIO || (error == 0 && tail != tail_)) return FollowStop::Truncated;
    if (error != 0) {
      error_ = error;
      return FollowStop::Failed;
    }
  }
  while (readEnd_ < end) {
    const auto piece = static_cast<size_t>(std::min<int64_t>(kReadPiece, end - readEnd_));
    const size_t old = carry_.size();
    carry_.resize(old + piece);
    const int error = ReadAllAt(file_.Get(), carry_.data() + old, piece, readEnd_).Code();
    if (error != 0) {
      carry_.resize(old);
      if (error == EIO) return FollowStop::Truncated;
      error_ = error;
      return FollowStop::Failed;
    }
    readEnd_ += static_cast<int64_t>(piece);
    const std::string_view read(carry_.data() + old, piece);
    tail_ += read.substr(read.size() - std::min(read.size(), kTailBytes));
    tail_.erase(0, tail_.size() - std::min(tail_.size(), kTailBytes));
  }
  identity_ = now;
  return gone;
}

void LogFollower::DecideEncoding(AppState& s, size_t& end) {
  const std::string_view bytes(carry_.data(), end);
  if (AsciiPrefixLength(bytes) == bytes.size()) return;
  asciiSoFar_ = false;
  const bool atStart = readEnd_ == static_cast<int64_t>(carry_.size());
  static_cast<void>(sniffer_.Take(bytes));
  const bool bom = atStart && sniffer_.ByteOrderMark();
  // Edited pages may hold text in the encoding they have.
  if (s.docState != DocState::Changed) PageStoreOf(s).SetEncoding(sniffer_.Result(), bom);
  if (bom) {
    carry_.erase(0, kUtf8Bom.size());
    end -= kUtf8Bom.size();
  }
}

void LogFollower::Reopen(AppState& s, int16_t& position) {
  s.articleBytes.text.clear();
  s.articleBytes.units = 0;
  StartPage(s);
  position = 0;
  if (s.pageCount == 0) return;
  FetchKnownPage(s, s.lastPage);
  std::string bytes;
  static_cast<void>(ReadPageBytes(s, s.lastPage, [&bytes](std::string_view piece) {
    bytes.append(piece);
    return 0;
  }));
  std::u16string text = std::move(s.articleText);
  int16_t headerLength = s.headerLength;
  if (hasOpenLine_) {
    hasOpenLine_ = false;
    const std::string line = openLine_ + "\r\n";
    // The page holds that line only when it ends in it and the line begins the page or follows
    // a line end; an edit may have put other text before it in its line.
    const bool endsInLine = bytes.ends_with(line);
    const size_t cut = endsInLine ? bytes.size() - line.size() : 0;
    const bool lineStarts =
        endsInLine &&
        (cut == 0 || (cut >= 2 && std::string_view(bytes).substr(cut - 2, 2) == "\r\n"));
    if (lineStarts && text.ends_with(kLineEnd)) {
      bytes.resize(cut);
      // The text before its last line: none when that line is the page's only one.
      const size_t before = text.size() <= kLineEnd.size()
                                ? std::u16string::npos
                                : text.rfind(kLineEnd, text.size() - kLineEnd.size() - 1);
      text.resize(before == std::u16string::npos ? 0 : before + kLineEnd.size());
      headerLength = static_cast<int16_t>(std::min<int64_t>(headerLength, 2 * text.size()));
      if (text.empty()) {
        // The line began the page: the page goes, and the one before is open again.
        if (s.clipFlag != ClipMark::None) --s.clipCount;
        --s.lastPage;
        --s.pageCount;
        Reopen(s, position);
        return;
      }
    }
  }
  s.headerLength = headerLength;
  s.headerLinesLeft = HeaderLinesLeft(s, text, headerLength);
  int32_t lines = 0;
  for (size_t at = text.find(kLineEnd); at != std::u16string::npos;
       at = text.find(kLineEnd, at + kLineEnd.size())) {
    ++lines;
  }
  s.lineCount = static_cast<int16_t>(std::min<int32_t>(lines, INT16_MAX));
  s.articleBytes.text = std::move(bytes);
  s.articleBytes.units = static_cast<int64_t>(text.size());
  --s.lastPage;
  --s.pageCount;
  position = s.pageCount == 0 ? int16_t{0} : s.lastPage;
}

bool LogFollower::TakeLines(AppState& s, size_t end) {
  if (asciiSoFar_) DecideEncoding(s, end);
  const std::string_view bytes(carry_.data(), end);
  const TextEncoding encoding = PageStoreOf(s).Encoding();
  std::u16string text(bytes.size() + 2, u'\0');
  std::vector<LineEnd> ends;
  const size_t units = DecodeTextLines(encoding, bytes, text.data(), ends);
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') {
    ends.push_back({bytes.size(), units});  // the last line, without its end
  }

  EncodedTextScope scope(s);
  JournalPause pause(PageStoreOf(s).journal());
  int16_t position = 0;
  // The clip mark of the page opened again, which its commit takes; the pages after it have none.
  Reopen(s, position);
  s.articleBytes.valid = true;
  const ClipMark mark = s.clipFlag;
  const int16_t reopened = s.pageCount == 0 ? int16_t{0} : static_cast<int16_t>(s.lastPage + 1);
  firstChanged_ = reopened;
  changed_ = true;
  s.clipFlag = ClipMark::None;
  const NetSeparators separators(s);
  size_t bytePos = 0;
  size_t unitPos = 0;
  bool ok = true;
  size_t pageBegin = 0;  // where the page under construction began, when it began here
  for (const LineEnd& lineEnd : ends) {
    const std::u16string_view line(text.data() + unitPos, lineEnd.unit - unitPos);
    const std::string_view lineBytes = bytes.substr(bytePos, lineEnd.byte - bytePos);
    const int16_t pages = s.pageCount;
    if (FeedReadLine(s, position, line, lineBytes, separators) != 0) {
      ok = false;
      break;
    }
    if (s.pageCount != pages) pageBegin = bytePos;
    size_t endLength = lineEnd.byte < bytes.size() ? 1 : 0;
    if (endLength == 1 && bytes[lineEnd.byte] == '\r' && lineEnd.byte + 1 < bytes.size() &&
        bytes[lineEnd.byte + 1] == '\n') {
      endLength = 2;
    }
    bytePos = lineEnd.byte + endLength;
    unitPos = lineEnd.unit + endLength;
  }
  // After a refusal the page under construction is kept too while the document has room: it
  // may be the page opened again.
  bool kept = true;
  if (!s.articleBytes.text.empty()) {
    kept = s.pageCount < kMaxPages && CommitPage(s, position) == 0;
    ok = kept && ok;
  }
  if (mark != ClipMark::None && reopened <= s.lastPage) {
    s.clipFlag = mark;
    int16_t at = reopened;
    FetchKnownPage(s, at);
    s.clipFlag = mark;
    static_cast<void>(StoreClipFlag(s, at));  // a page of the document: cannot fail
  }
  // What the document holds: every line, else those fed before the refusal, else those before
  // the page that found no room.
  takenEnd_ = readEnd_ - static_cast<int64_t>(carry_.size()) +
              static_cast<int64_t>(ok     ? end
                                   : kept ? bytePos
                                          : pageBegin);
  if (ok) carry_.erase(0, end);
  return ok;
}

FollowStop LogFollower::Check(AppState& s, bool whole, int64_t limit) {
  changed_ = false;
  FollowStop stop = ReadNew(limit);
  const size_t end = whole || stop != FollowStop::None ? carry_.size() : WholeLinesEnd(carry_);
  if (end == 0) return stop;
  if (!TakeLines(s, end) && stop == FollowStop::None) {
    if (s.pageCount >= kMaxPages) {
      stop = FollowStop::PageLimit;
    } else {
      error_ = kStepFailed;
      stop = FollowStop::Failed;
    }
  }
  return stop;
}

LogFollowerHolder NewFollower() {
  return LogFollowerHolder(new LogFollower, [](LogFollower* follower) { delete follower; });
}

void EndFollowing(AppState& s) {
  if (!s.follower) return;
  s.follower.reset();
  s.platform.StopWatch();
}

}  // namespace bextu

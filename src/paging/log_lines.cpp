#include "paging/log_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/cp932.h"
#include "platform/file_io.h"

namespace bextu {
namespace {

constexpr size_t kBlockSize = 1 << 20;
constexpr int64_t kRecentNs = 2'000'000'000;  // more than any clock tick of file times

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool IsLineEndByte(char c) {
  return c == '\n' || c == '\r';
}

// The offset of the first CR or LF in `bytes` from `from` on, or npos.
size_t FirstLineEnd(const std::string& bytes, size_t from) {
  const size_t size = bytes.size() - from;
  const char* start = bytes.data() + from;
  const void* cr = std::memchr(start, '\r', size);
  const void* lf = std::memchr(
      start, '\n', cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : size);
  const void* hit = lf ? lf : cr;
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - bytes.data())
             : std::string::npos;
}

// Moves `pos` past the line end at `end` of `text` (CR LF, CR or LF). A CR at the very end of
// the text sets `pendingCr`: its LF, if any, begins the next block.
template <typename Char>
size_t PastLineEnd(const Char* text, size_t end, size_t size, bool& pendingCr) {
  if (end == size) return end;
  if (text[end] == Char('\r')) {
    if (end + 1 == size) {
      pendingCr = true;
    } else if (text[end + 1] == Char('\n')) {
      return end + 2;
    }
  }
  return end + 1;
}

}  // namespace

LogLineReader::~LogLineReader() {
  if (fd_ >= 0) close(fd_);
}

int LogLineReader::Open(const std::filesystem::path& path) {
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return errno != 0 ? errno : EIO;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return errno;
  regular_ = S_ISREG(st.st_mode);
  if (regular_) {
    size_ = st.st_size;
    modifiedNs_ = Nanoseconds(st.st_mtim);
    changedNs_ = Nanoseconds(st.st_ctim);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    recent_ = changedNs_ > Nanoseconds(now) - kRecentNs;
  }
  bytes_.reserve(2 * kBlockSize);
  text_.reserve(kBlockSize);
  return 0;
}

bool LogLineReader::ReadChunk() {
  size_t want = kBlockSize;
  if (regular_) {
    want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(want), size_ - bytesRead_));
    if (want == 0) {
      atEnd_ = true;
      return StillTheSame();
    }
  }
  const size_t old = bytes_.size();
  // Two bytes more, so that a long line handed over takes its line end without a copy.
  bytes_.reserve(old + want + 2);
  bytes_.resize(old + want);
  const ssize_t n = ReadSome(fd_, bytes_.data() + old, want);
  if (n < 0) {
    error_ = errno != 0 ? errno : EIO;
    bytes_.resize(old);
    return false;
  }
  bytes_.resize(old + static_cast<size_t>(n));
  if (n == 0) {
    atEnd_ = true;
    if (regular_) error_ = kLogChanged;  // shorter than when it was opened
    return !regular_;
  }
  digest_.Add(std::string_view(bytes_.data() + old, static_cast<size_t>(n)));
  bytesRead_ += n;
  return true;
}

bool LogLineReader::StillTheSame() {
  struct stat st {};
  if (fstat(fd_, &st) != 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  if (!recent_ && st.st_size == size_ && Nanoseconds(st.st_mtim) == modifiedNs_ &&
      Nanoseconds(st.st_ctim) == changedNs_) {
    return true;
  }
  // Written to meanwhile, or perhaps within the tick before the opening: read again and compare.
  ByteDigest again;
  std::string block(kBlockSize, '\0');
  for (int64_t offset = 0; offset < size_;) {
    const auto size = static_cast<size_t>(std::min<int64_t>(kBlockSize, size_ - offset));
    const int error = ReadAllAt(fd_, block.data(), size, offset);
    if (error != 0) {
      error_ = error;  // EIO, that is kLogChanged, when it is shorter now
      return false;
    }
    again.Add(std::string_view(block.data(), size));
    offset += static_cast<int64_t>(size);
  }
  if (again.Value() == digest_.Value()) return true;
  error_ = kLogChanged;
  return false;
}

bool LogLineReader::Refill() {
  bytes_.erase(0, blockEnd_);
  blockEnd_ = 0;
  bytePos_ = 0;
  longLine_ = false;
  // CP932 trail bytes are never CR or LF, so every CR or LF byte is a real line end, a block cut
  // after one decodes on its own, and its lines split the same way as its bytes.
  size_t scanned = 0;  // bytes_ up to here hold no line end
  for (;;) {
    const size_t first = FirstLineEnd(bytes_, scanned);
    if (first != std::string::npos) {
      longLine_ = first >= kBlockSize;
      size_t end = bytes_.size();
      if (longLine_) {
        end = first + 1;
      } else {
        while (!IsLineEndByte(bytes_[end - 1])) --end;
      }
      blockEnd_ = end;
      break;
    }
    scanned = bytes_.size();
    if (atEnd_) {
      // The last line, without a line end.
      blockEnd_ = bytes_.size();
      longLine_ = blockEnd_ >= kBlockSize;
      break;
    }
    if (!ReadChunk()) return false;
  }
  if (blockEnd_ == 0) return false;
  text_.clear();
  // Sized once: a byte gives at most one unit, and a long line keeps room for a line end.
  text_.reserve(blockEnd_ + 2);
  DecodeCp932(std::string_view(bytes_.data(), blockEnd_), text_);
  return true;
}

bool LogLineReader::TakeLine(std::u16string& text, std::string& bytes) {
  if (!ownLine_) return false;
  ownLine_ = false;
  std::string rest(bytes_, blockEnd_);  // read after the line: the start of the next block
  text_.resize(lineUnits_);
  text_.reserve(lineUnits_ + 2);
  bytes_.resize(lineBytes_);
  bytes_.reserve(lineBytes_ + 2);
  text.swap(text_);
  bytes.swap(bytes_);
  // The buffers given back may be those of a long page: they are not kept.
  text_ = std::u16string();
  text_.reserve(kBlockSize);
  bytes_ = std::move(rest);
  bytes_.reserve(2 * kBlockSize);
  blockEnd_ = 0;
  bytePos_ = 0;
  pos_ = 0;
  return true;
}

size_t LogLineReader::NextByte(char c, size_t& cached) {
  if (cached == kNone || cached < bytePos_) {
    const void* hit = std::memchr(bytes_.data() + bytePos_, c, blockEnd_ - bytePos_);
    cached = hit ? static_cast<size_t>(static_cast<const char*>(hit) - bytes_.data()) : blockEnd_;
  }
  return cached;
}

bool LogLineReader::Next(std::u16string_view& line, std::string_view& bytes) {
  ownLine_ = false;
  while (pos_ >= text_.size()) {
    if (error_ != 0 || !Refill()) return false;
    pos_ = 0;
    nextCr_ = kNone;
    nextLf_ = kNone;
    if (pendingCr_ && text_[0] == u'\n') {
      pos_ = 1;
      bytePos_ = 1;
    }
    pendingCr_ = false;
  }
  // The line's bytes end at the first CR or LF; each of them is found once per block.
  size_t byteEnd = std::min(NextByte('\r', nextCr_), NextByte('\n', nextLf_));
  size_t byteCount = byteEnd - bytePos_;
  bytes = std::string_view(bytes_.data() + bytePos_, byteCount);
  bool byteCr = false;
  bytePos_ = PastLineEnd(bytes_.data(), byteEnd, blockEnd_, byteCr);

  // Every byte decodes to at most one unit and every unit comes from one or two bytes, so the
  // line's text is at least half as many units long as its bytes: the search starts there.
  size_t end = std::min(pos_ + (byteCount + 1) / 2, text_.size());
  const char16_t* text = text_.data();
  while (end < text_.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
  line = std::u16string_view(text + pos_, end - pos_);
  ownLine_ = longLine_ && pos_ == 0;
  lineUnits_ = line.size();
  lineBytes_ = byteCount;
  pos_ = PastLineEnd(text, end, text_.size(), pendingCr_);
  return true;
}

}  // namespace bextu

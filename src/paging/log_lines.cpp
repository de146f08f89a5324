#include "paging/log_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp932.h"

namespace bextu {
namespace {

constexpr size_t kBlockSize = 1 << 20;

bool IsLineEndByte(char c) {
  return c == '\n' || c == '\r';
}

}  // namespace

LogLineReader::~LogLineReader() {
  if (fd_ >= 0) close(fd_);
}

int LogLineReader::Open(const std::filesystem::path& path) {
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return errno != 0 ? errno : EIO;
  bytes_.reserve(kBlockSize);
  text_.reserve(kBlockSize);
  return 0;
}

bool LogLineReader::Refill() {
  // CP932 trail bytes are never CR or LF, so every CR or LF byte is a real line end and a block
  // cut after one decodes on its own.
  while (!atEnd_) {
    size_t old = bytes_.size();
    bytes_.resize(old + kBlockSize);
    ssize_t n;
    do {
      n = read(fd_, bytes_.data() + old, kBlockSize);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      error_ = errno != 0 ? errno : EIO;
      bytes_.resize(old);
      return false;
    }
    bytes_.resize(old + static_cast<size_t>(n));
    bytesRead_ += n;
    if (n == 0) {
      atEnd_ = true;
      break;
    }
    size_t end = bytes_.size();
    while (end > old && !IsLineEndByte(bytes_[end - 1])) --end;
    if (end == old) continue;  // a line longer than the block: read on
    text_.clear();
    DecodeCp932(std::string_view(bytes_.data(), end), text_);
    bytes_.erase(0, end);
    return true;
  }
  if (bytes_.empty()) return false;
  text_.clear();
  DecodeCp932(bytes_, text_);
  bytes_.clear();
  return true;
}

bool LogLineReader::Next(std::u16string_view& line) {
  while (true) {
    if (pos_ < text_.size()) {
      const char16_t* begin = text_.data() + pos_;
      const char16_t* end = text_.data() + text_.size();
      const char16_t* p = begin;
      while (p < end && *p != u'\n' && *p != u'\r') ++p;
      line = std::u16string_view(begin, static_cast<size_t>(p - begin));
      if (p == end) {
        pos_ = text_.size();  // the last line of the file, without a line end
      } else if (*p == u'\r') {
        ++p;
        if (p == end) {
          pendingCr_ = true;
        } else if (*p == u'\n') {
          ++p;
        }
        pos_ = static_cast<size_t>(p - text_.data());
      } else {
        pos_ = static_cast<size_t>(p + 1 - text_.data());
      }
      return true;
    }
    if (error_ != 0 || !Refill()) return false;
    pos_ = 0;
    if (pendingCr_ && !text_.empty() && text_[0] == u'\n') pos_ = 1;
    pendingCr_ = false;
  }
}

}  // namespace bextu

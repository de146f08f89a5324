// Reads a CP932 log file line by line as UTF-16, in large blocks, with CR LF, CR and LF line ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bextu {

class LogLineReader {
 public:
  LogLineReader() = default;
  ~LogLineReader();
  LogLineReader(const LogLineReader&) = delete;
  LogLineReader& operator=(const LogLineReader&) = delete;

  // Opens the file at `path` for reading; 0 or the error code.
  int Open(const std::filesystem::path& path);

  // The next line without its line end, valid until the next call; false at the end of the file
  // or on a read error (then Error() is not 0).
  bool Next(std::u16string_view& line);

  // The code of the failed read, 0 when none failed.
  int Error() const { return error_; }

  // Bytes read from the file so far.
  int64_t BytesRead() const { return bytesRead_; }

 private:
  // Reads and decodes the next block up to its last line end; false when nothing is left.
  bool Refill();

  int fd_ = -1;
  int error_ = 0;
  bool atEnd_ = false;
  bool pendingCr_ = false;  // the last block ended in CR: a leading LF of the next is its pair
  int64_t bytesRead_ = 0;
  std::string bytes_;    // undecoded bytes after the last line end read so far
  std::u16string text_;  // the decoded block
  size_t pos_ = 0;       // next unread unit of text_
};

}  // namespace bextu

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

  // The next line without its line end, as text and as the file's bytes, both valid until the
  // next call; false at the end of the file or on a read error (then Error() is not 0).
  bool Next(std::u16string_view& line, std::string_view& bytes);

  // The code of the failed read, 0 when none failed.
  int Error() const { return error_; }

  // Bytes read from the file so far.
  int64_t BytesRead() const { return bytesRead_; }

 private:
  // Reads and decodes the next block up to its last line end; false when nothing is left.
  bool Refill();
  // The offset of the next byte `c` of the block from bytePos_ on (blockEnd_ when none), kept in
  // `cached` so that the block is searched for each kind of line end only once.
  size_t NextByte(char c, size_t& cached);

  static constexpr size_t kNone = static_cast<size_t>(-1);

  int fd_ = -1;
  int error_ = 0;
  bool atEnd_ = false;
  bool pendingCr_ = false;  // the last block ended in CR: a leading LF of the next is its pair
  int64_t bytesRead_ = 0;
  std::string bytes_;    // the decoded block's bytes, then the bytes read after it
  size_t blockEnd_ = 0;  // end of the decoded block in bytes_
  size_t bytePos_ = 0;   // next unread byte of the block
  size_t nextCr_ = kNone;
  size_t nextLf_ = kNone;
  std::u16string text_;  // the decoded block
  size_t pos_ = 0;       // next unread unit of text_
};

}  // namespace bextu

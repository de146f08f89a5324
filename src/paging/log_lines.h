// Reads a CP932 log file line by line as UTF-16, in large blocks, with CR LF, CR and LF line ends.
// A regular file is read as far as it reached when it was opened: a log that grows meanwhile (a
// capture still running) gives what it held then, and one that is cut short or rewritten while
// it is read fails with kLogChanged rather than give part of it or a splice of two versions.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/byte_digest.h"

namespace bextu {

// The error of a read whose file was cut short or changed while it was read.
constexpr int kLogChanged = EIO;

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

  // Hands the text and the bytes of the line that Next gave last over to `text` and `bytes`, with
  // room for a line end, when that line is longer than a read block and so has buffers of its
  // own; the old contents of `text` and `bytes` are dropped. False, and nothing changes, for any
  // other line. Saves a copy of a long line.
  bool TakeLine(std::u16string& text, std::string& bytes);

  // The code of the failed read, 0 when none failed.
  int Error() const { return error_; }

 private:
  // Reads and decodes the next block up to its last line end, or only its first line when that is
  // longer than a read block; false when nothing is left.
  bool Refill();
  // Appends up to a read block of the file to bytes_; false on a read error.
  bool ReadChunk();
  // At the end of a regular file: true when it still begins with the bytes read; else false with
  // the error set.
  bool StillTheSame();
  // The offset of the next byte `c` of the block from bytePos_ on (blockEnd_ when none), kept in
  // `cached` so that the block is searched for each kind of line end only once.
  size_t NextByte(char c, size_t& cached);

  static constexpr size_t kNone = static_cast<size_t>(-1);

  int fd_ = -1;
  int error_ = 0;
  // A regular file: its size, change times and whether it changed shortly before it was opened
  // (a change within a clock tick may leave the times as they were).
  bool regular_ = false;
  int64_t size_ = 0;
  int64_t modifiedNs_ = 0;
  int64_t changedNs_ = 0;
  bool recent_ = false;
  ByteDigest digest_;  // of the bytes read
  bool atEnd_ = false;
  bool pendingCr_ = false;  // the last block ended in CR: a leading LF of the next is its pair
  int64_t bytesRead_ = 0;
  std::string bytes_;      // the decoded block's bytes, then the bytes read after it
  size_t blockEnd_ = 0;    // end of the decoded block in bytes_
  bool longLine_ = false;  // the block is one line longer than a read block
  bool ownLine_ = false;   // the line given last is that long line: TakeLine may hand it over
  size_t lineUnits_ = 0;   // length of the line given last
  size_t lineBytes_ = 0;
  size_t bytePos_ = 0;  // next unread byte of the block
  size_t nextCr_ = kNone;
  size_t nextLf_ = kNone;
  std::u16string text_;  // the decoded block
  size_t pos_ = 0;       // next unread unit of text_
};

}  // namespace bextu

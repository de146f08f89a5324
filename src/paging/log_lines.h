// Reads a CP932 log file line by line as UTF-16, with CR LF, CR and LF line ends. A regular file
// is read, decoded and split into lines ahead, in blocks, on a thread of its own while its lines
// are taken; any other file (a pipe, a terminal), whose reads may wait without end, is read as
// its lines are asked for.
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "paging/log_blocks.h"

namespace bextu {

class LogLineReader {
 public:
  LogLineReader() = default;
  // Stops the reading thread, if any, and closes the file.
  ~LogLineReader();
  LogLineReader(const LogLineReader&) = delete;
  LogLineReader& operator=(const LogLineReader&) = delete;

  // Opens the file at `path` for reading; 0 or the error code.
  int Open(const std::filesystem::path& path);

  // The next line without its line end, as text and as the file's bytes, both valid until the
  // next call; false at the end of the file or on a read error (then Error() is not 0).
  bool Next(std::u16string_view& line, std::string_view& bytes);

  // Hands the text and the bytes of the line that Next gave last over to `text` and `bytes`, with
  // room for a line end, when that line is at least kLongLineBytes long and so has buffers of its
  // own; the old contents of `text` and `bytes` are dropped. False, and nothing changes, for any
  // other line. Saves a copy of a long line.
  bool TakeLine(std::u16string& text, std::string& bytes);

  // The code of the failed read, 0 when none failed.
  int Error() const { return error_; }

 private:
  // Blocks read ahead of the one whose lines are taken.
  static constexpr size_t kBlocksAhead = 2;

  // Gives the current block back and makes the next one current; false when none is left.
  bool NextBlock();
  // The reading thread: fills the free blocks in turn until the end, an error or a stop.
  void ReadAhead();
  // On the reading thread, before a line grows past kLongLineBytes: waits until every block
  // before it is done with, so that no more than one long line is read ahead; false on a stop.
  bool MayGrow();

  LogBlockSource source_;
  std::array<LogBlock, kBlocksAhead + 1> blocks_;
  int error_ = 0;
  bool ended_ = false;  // read without a thread: nothing is left
  // The block whose lines are taken, and the place of the next line in it.
  LogBlock* current_ = nullptr;
  size_t nextEnd_ = 0;
  size_t bytePos_ = 0;
  size_t unitPos_ = 0;
  bool ownLine_ = false;  // the line given last is a long line: TakeLine may hand it over
  size_t lineUnits_ = 0;  // length of the line given last
  size_t lineBytes_ = 0;

  // Shared with the reading thread, under mutex_. current_ is set only under it as well.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<LogBlock*> free_;
  std::deque<LogBlock*> ready_;
  bool done_ = false;  // the thread has filled its last block
  bool stop_ = false;  // the reader is going away
  int readError_ = 0;
  std::exception_ptr failure_;  // thrown on the thread, for Next to throw again
  std::thread thread_;
};

}  // namespace bextu

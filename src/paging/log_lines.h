// Reads a CP932 log file line by line as UTF-16, with CR LF, CR and LF line ends. The file is read
// ahead, in blocks of whole lines, while its lines are taken: a reading thread reads the blocks
// and a few decoding threads decode them and split them into lines, and the blocks are given in
// the file's order whichever is decoded first. Only a regular file is read (see LogBlockSource).
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "paging/log_blocks.h"

namespace bextu {

class LogLineReader {
 public:
  // Decodes a block's bytes into its text and its line ends.
  using Decoder = std::function<void(LogBlock&)>;

  // A reader that decodes with `decode` (tests give one that waits or fails).
  explicit LogLineReader(Decoder decode = DecodeLogBlock) : decode_(std::move(decode)) {}
  // Stops the reading and decoding threads, if any, and closes the file.
  ~LogLineReader();
  LogLineReader(const LogLineReader&) = delete;
  LogLineReader& operator=(const LogLineReader&) = delete;

  // Opens the regular file at `path` for reading and starts reading it ahead; 0 or the error code.
  [[nodiscard]] int Open(const std::filesystem::path& path);

  // The next line without its line end, as text and as the file's bytes, both valid until the
  // next call; false at the end of the file or on a read error (then Error() is not 0). What a
  // reading or decoding thread threw is thrown here, once the lines before it are given.
  bool Next(std::u16string_view& line, std::string_view& bytes);

  // Hands the text and the bytes of the line that Next gave last over to `text` and `bytes`, with
  // room for a line end, when that line is at least kLongLineBytes long and so has buffers of its
  // own; the old contents of `text` and `bytes` are dropped. False, and nothing changes, for any
  // other line. Saves a copy of a long line.
  bool TakeLine(std::u16string& text, std::string& bytes);

  // The code of the failed read, 0 when none failed.
  int Error() const { return error_; }

  // The threads that decode blocks while the next are read.
  static constexpr size_t kDecoders = 2;

 private:
  // A block and how far it got.
  struct Slot {
    LogBlock block;
    bool decoded = false;        // decoded, or its decoding failed
    std::exception_ptr failure;  // thrown while it was decoded
  };

  // Blocks cut or decoded ahead of the one whose lines are taken, besides those being decoded.
  static constexpr size_t kBlocksAhead = 1;

  // Gives the current block back and makes the next one current; false when none is left.
  bool NextBlock();
  // The reading thread: cuts the free blocks in turn until the end, an error or a stop.
  void ReadAhead();
  // A decoding thread: decodes the blocks cut, the first first, until none is left or a stop.
  void DecodeAhead();
  // On the reading thread, before a line grows past kLongLineBytes: waits until every block
  // before it is done with, so that no more than one long line is read ahead; false on a stop.
  bool MayGrow();

  Decoder decode_;
  LogBlockSource source_;
  std::array<Slot, 1 + kDecoders + kBlocksAhead> slots_;
  int error_ = 0;
  bool ended_ = false;  // nothing more is given: the end, an error or a failure thrown
  // The block whose lines are taken, and the place of the next line in it.
  Slot* current_ = nullptr;
  size_t nextEnd_ = 0;
  size_t bytePos_ = 0;
  size_t unitPos_ = 0;
  bool ownLine_ = false;  // the line given last is a long line: TakeLine may hand it over
  size_t lineUnits_ = 0;  // length of the line given last
  size_t lineBytes_ = 0;

  // Shared with the threads, under mutex_. current_ is set only under it as well.
  std::mutex mutex_;
  std::condition_variable freed_;    // for the reading thread: a block given back, or a stop
  std::condition_variable cut_;      // for the decoding threads: a block cut, the end, a stop
  std::condition_variable decoded_;  // for the reader: a block decoded, the end
  std::vector<Slot*> free_;
  std::deque<Slot*> order_;     // the blocks cut and not yet taken, in the file's order
  std::deque<Slot*> toDecode_;  // the blocks cut that no decoding thread took yet
  bool done_ = false;           // the reading thread has cut its last block
  bool stop_ = false;           // the reader is going away
  int readError_ = 0;
  std::exception_ptr failure_;  // thrown on the reading thread, for Next to throw again
  std::thread reading_;
  std::vector<std::thread> decoding_;
};

}  // namespace bextu

// Reads a log file, CP932 or UTF-8, line by line as UTF-16, with CR LF, CR and LF line ends. A
// large file is read ahead, in blocks of whole lines, while its lines are taken: a reading thread
// cuts the blocks and a few decoding threads decode them and split them into lines, and the blocks
// are given in the file's order whichever is decoded first. A small file, or any file on a single
// processor, is cut and decoded block by block on the caller's thread, which is faster there than
// starting and feeding threads. Only a regular file is read (see LogBlockSource).
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "paging/block_queue.h"
#include "paging/log_blocks.h"

namespace bextu {

// Whether a reader reads ahead on threads of its own.
enum class ReadThreads : int16_t {
  BySize,  // on threads for a file of kThreadedBytes or more when several processors may run them
  Always,  // on threads, whatever the file and the processors
  None,    // every block on the caller's thread
};

// The smallest file that a reader (by size) reads ahead on threads.
constexpr int64_t kThreadedBytes = 4 << 20;

class LogLineReader {
 public:
  // Decodes a block's bytes into its text and its line ends.
  using Decoder = std::function<void(LogBlock&)>;

  // A reader that decodes with `decode` (tests give one that waits or fails), reading ahead as
  // `threads` says.
  explicit LogLineReader(Decoder decode = DecodeLogBlock, ReadThreads threads = ReadThreads::BySize)
      : decode_(std::move(decode)), threads_(threads) {}
  // Stops the reading and decoding threads, if any, and closes the file.
  ~LogLineReader() = default;
  LogLineReader(const LogLineReader&) = delete;
  LogLineReader& operator=(const LogLineReader&) = delete;

  // Opens the regular file at `path` for reading and starts the threads that read it ahead, if
  // any; success or the error code.
  ErrnoResult Open(const std::filesystem::path& path);

  // The next line without its line end, as text and as the file's bytes, both valid until the
  // next call; of a line of kLongLineBytes or more the text is only its first kLongLineHead
  // units, which TakeLine tells the length of. False at the end of the file or on a read error
  // (then Error() is not 0). What a
  // reading or decoding thread threw is thrown here, once the lines before it are given. A line
  // of the current block is taken here, without a call.
  [[nodiscard]] bool Next(std::u16string_view& line, std::string_view& bytes) {
    if (LeavesBlock()) return NextInNextBlock(line, bytes);
    TakeNext(line, bytes);
    return true;
  }

  // Whether the bytes of the line that Next gave last are followed by CR LF where they lie, so
  // that the line and its line end can be copied as one.
  bool CrLfFollows() const { return crLfFollows_; }

  // Whether the next Next leaves the current block. Until it does, the bytes of the block's lines
  // given so far stay where they lie, so that lines one after another can be copied as one.
  bool LeavesBlock() const { return current_ == nullptr || nextEnd_ == current_->ends.size(); }

  // Hands the bytes of the line that Next gave last over to `bytes`, with room for a line end,
  // and gives its length in UTF-16 units, when that line is at least kLongLineBytes long and so
  // has a buffer of its own; the old contents of `bytes` are dropped. False, and nothing
  // changes, for any other line. Saves a copy of a long line.
  [[nodiscard]] bool TakeLine(std::string& bytes, size_t& units);

  // Whether the line that Next gave last is the file's last line.
  bool LastLine() const { return lastLine_; }

  // The code of the failed read, 0 when none failed.
  int Error() const { return error_; }

  // The file's encoding and whether it began with the UTF-8 byte-order mark (which no line
  // holds); known once Next has returned.
  TextEncoding Encoding() const { return source_.Encoding(); }
  bool ByteOrderMark() const { return source_.ByteOrderMark(); }

  // The file and its state when it was opened (see LogBlockSource::Identity).
  const FileIdentity& Identity() const { return source_.Identity(); }
  // What a whole read of the file has read (see LogBlockSource::Read).
  LogRead Read() const { return source_.Read(); }

  // The threads that decode blocks while the next are read.
  static constexpr size_t kDecoders = 2;

 private:
  // Blocks cut or decoded ahead of the one whose lines are taken, besides those being decoded.
  static constexpr size_t kBlocksAhead = 1;
  static constexpr size_t kBlocks = 1 + kDecoders + kBlocksAhead;

  // A block cut and waiting for a decoding thread, with the promise of its decoded self.
  struct DecodeJob {
    LogBlock* block = nullptr;
    std::promise<LogBlock*> decoded;
  };

  // Gives the next line of the current block, which has one more.
  void TakeNext(std::u16string_view& line, std::string_view& bytes) {
    const LogBlock& block = *current_;
    const LineEnd end = block.ends[nextEnd_++];
    bytes = std::string_view(block.bytes.data() + bytePos_, end.byte - bytePos_);
    line = std::u16string_view(block.text.data() + unitPos_, end.unit - unitPos_);
    ownLine_ = block.longLine;
    lastLine_ = block.last && nextEnd_ == block.ends.size();
    lineBytes_ = bytes.size();
    // A line end is one or two bytes, each one unit; a last line without one ends the block.
    size_t endLength = 0;
    if (end.byte < block.byteCount) {
      endLength = 1;
      if (block.bytes[end.byte] == '\r' && end.byte + 1 < block.byteCount &&
          block.bytes[end.byte + 1] == '\n') {
        endLength = 2;
      }
    }
    crLfFollows_ = endLength == 2;
    bytePos_ = end.byte + endLength;
    unitPos_ = end.unit + endLength;
  }
  // Next when the current block has no more lines: takes the first line of the next block that
  // has one.
  [[nodiscard]] bool NextInNextBlock(std::u16string_view& line, std::string_view& bytes);
  // Gives the current block back and makes the next one current; false when none is left.
  [[nodiscard]] bool NextBlock();
  // NextBlock without threads: cuts and decodes the next block into the current one's place.
  [[nodiscard]] bool NextBlockHere();
  // The reading thread: cuts the free blocks in turn until the end, an error or a stop.
  void ReadAhead(std::stop_token stop);
  // A decoding thread: decodes the blocks cut, the first first, until none is left or a stop.
  void DecodeAhead(std::stop_token stop);
  // On the reading thread, before a line grows past kLongLineBytes: waits until every other block
  // is given back, so that no more than one long line is read ahead; false on a stop.
  [[nodiscard]] bool HoldEveryBlock(std::stop_token stop);

  Decoder decode_;
  ReadThreads threads_;
  bool opened_ = false;
  bool threaded_ = false;  // the blocks come from the reading and decoding threads
  LogBlockSource source_;
  std::array<LogBlock, kBlocks> blocks_;
  int error_ = 0;
  bool ended_ = false;  // nothing more is given: the end, an error or a failure thrown
  // The block whose lines are taken, and the place of the next line in it.
  LogBlock* current_ = nullptr;
  size_t nextEnd_ = 0;
  size_t bytePos_ = 0;
  size_t unitPos_ = 0;
  bool ownLine_ = false;   // the line given last is a long line: TakeLine may hand it over
  bool lastLine_ = false;  // the line given last is the file's last
  bool crLfFollows_ = false;
  size_t lineBytes_ = 0;  // length of the line given last

  // The pipeline. Every block is in one place: free, cut and waiting to be decoded, being
  // decoded, decoded and waiting to be taken, or current. The futures are in the file's order;
  // an empty one after the last says that the reading thread ended, with readError_ or failure_
  // set before it was pushed.
  BlockQueue<LogBlock*> free_{kBlocks};
  BlockQueue<DecodeJob> toDecode_{kBlocks};
  BlockQueue<std::future<LogBlock*>> order_{kBlocks + 1};
  int readError_ = 0;
  std::exception_ptr failure_;  // thrown on the reading thread, for Next to throw again
  // Last, so that they are stopped and joined before anything they use goes.
  std::array<std::jthread, kDecoders> decoding_;
  std::jthread reading_;
};

}  // namespace bextu

// Writes runs of page records to the page file in large gathered writes, in the order handed over:
// on a thread of its own where another processor can run it, so that the kernel's work of each
// write overlaps the reading of the next pages, else on the caller's thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <thread>

#include "paging/block_queue.h"
#include "platform/processors.h"
#include "platform/space_ahead.h"

namespace bextu {

// A run of consecutive records on their way to the page file. The store sets the first bytes of
// each record, which the block keeps one after the other; the rest of each record is its blank
// filler, which the write takes from one constant run of blanks (so no filler is ever copied).
class RecordBlock {
 public:
  static constexpr size_t kRecords = 64;  // about 1 MB: larger writes gain nothing more

  bool Empty() const { return count_ == 0; }
  // True when record `r` can be added: the block is empty, or `r` follows its last record and
  // there is room left.
  bool Takes(int16_t r) const {
    return count_ == 0 || (count_ < kRecords && r == first_ + static_cast<int>(count_));
  }
  // Room for record `r` (Takes must be true) whose first `filled` bytes the caller sets.
  char* Add(int16_t r, size_t filled);
  // Writes the run, each record with its filler, to `fd` in one gathered write, its room asked
  // of `space` first; 0 or the error. Empties the block.
  [[nodiscard]] int WriteTo(int fd, SpaceAhead& space);

 private:
  std::unique_ptr<char[]> bytes_;  // the records' own bytes, one after the other
  size_t used_ = 0;
  size_t count_ = 0;
  int16_t first_ = 0;
  std::array<uint16_t, kRecords> filled_{};
};

class RecordWriter {
 public:
  // A writer whose writes ask `space`, which outlives it, for their room.
  explicit RecordWriter(SpaceAhead& space);
  // Waits for the blocks handed over, then ends the thread (the thread is the last member).
  ~RecordWriter() = default;
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Hands `block` over to be written to `fd` and gives `block` back empty; waits while two
  // blocks are still waiting. 0, or the error of a write that failed before: then nothing more
  // is written.
  [[nodiscard]] int Write(int fd, RecordBlock& block);

  // Waits until every block handed over is written; 0 or the error of the first failed write.
  [[nodiscard]] int Finish();

 private:
  struct Job {
    int fd = -1;
    RecordBlock block;
  };
  // The writer owns this many blocks, each either empty in free_ or waiting in toWrite_ (the
  // caller holds one more): so a push never waits, and taking an empty block waits while two
  // blocks are still waiting.
  static constexpr size_t kWaitingBlocks = 2;

  // The thread's loop: writes the waiting blocks, and gives each back empty, until told to end
  // with nothing left waiting.
  void Run(std::stop_token stop);

  SpaceAhead& space_;  // used by the thread alone
  BlockQueue<RecordBlock> free_{kWaitingBlocks};
  BlockQueue<Job> toWrite_{kWaitingBlocks};
  std::atomic<int> error_ = 0;  // the first failed write's, set by the thread
  std::jthread thread_;         // started by the first Write
};

// The records of a batch: they wait in a block, and the full runs go to the writer's thread, or
// on a single processor, where that thread would only take turns with the caller, are written at
// once.
class BatchedRecords {
 public:
  // A batch whose runs go to a thread when `threaded`.
  explicit BatchedRecords(bool threaded = SeveralProcessors()) : threaded_(threaded) {}

  // Room for record `r`, whose first `filled` bytes the caller sets; hands the records before it
  // to the writer for `fd` (or writes them) when they are a full run or `r` does not follow them.
  // 0 or the error of that write or an earlier one.
  [[nodiscard]] int Add(int fd, int16_t r, size_t filled, char*& room);
  // Waits for the writer and writes to `fd` what still waits; 0 or the first error.
  [[nodiscard]] int Flush(int fd);
  // Waits for the writer and forgets what still waits; 0, the error of a write that failed, or
  // ECANCELED when records were forgotten.
  [[nodiscard]] int Discard();

 private:
  bool threaded_;
  SpaceAhead space_;  // before the writer: its thread uses it
  RecordWriter writer_{space_};
  RecordBlock waiting_;
};

}  // namespace bextu

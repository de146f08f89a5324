// Writes blocks of page records to the page file on a thread of its own, in the order handed
// over, so that the kernel's work of each large write overlaps the reading of the next pages.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bextu {

class RecordWriter {
 public:
  RecordWriter() = default;
  // Waits for the blocks handed over, then ends the thread.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Hands `block` over to be written to `fd` at `offset` and gives `block` back empty, with the
  // room of a written one; waits while two blocks are still waiting. 0, or the error of a
  // write that failed before: then nothing more is written.
  int Write(int fd, std::string& block, int64_t offset);

  // Waits until every block handed over is written; 0 or the error of the first failed write.
  int Finish();

 private:
  struct Block {
    int fd;
    std::string bytes;
    int64_t offset;
  };
  static constexpr size_t kWaitingBlocks = 2;

  // The thread's loop: writes the waiting blocks until told to end.
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> waiting_;  // the front one is being written
  std::vector<std::string> spare_;
  bool ending_ = false;
  int error_ = 0;
  std::thread thread_;  // started by the first Write
};

}  // namespace bextu

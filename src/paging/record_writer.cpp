#include "paging/record_writer.h"

#include <utility>

#include "platform/file_io.h"

namespace bextu {

RecordWriter::~RecordWriter() {
  {
    std::unique_lock lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int RecordWriter::Write(int fd, std::string& block, int64_t offset) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread(&RecordWriter::Run, this);
  changed_.wait(lock, [this] { return error_ != 0 || waiting_.size() < kWaitingBlocks; });
  if (error_ != 0) {
    block.clear();
    return error_;
  }
  waiting_.push_back(Block{fd, std::move(block), offset});
  block.clear();
  if (!spare_.empty()) {
    block.swap(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  changed_.notify_all();
  return 0;
}

int RecordWriter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty(); });
  return error_;
}

void RecordWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // ending, with nothing left to write
    Block& block = waiting_.front();
    if (error_ == 0) {
      lock.unlock();
      const int error = WriteAllAt(block.fd, block.bytes, block.offset);
      lock.lock();
      if (error_ == 0) error_ = error;
    }
    block.bytes.clear();
    spare_.push_back(std::move(block.bytes));
    waiting_.pop_front();
    changed_.notify_all();
  }
}

}  // namespace bextu

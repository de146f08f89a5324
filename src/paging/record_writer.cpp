#include "paging/record_writer.h"

#include <sys/uio.h>

#include <cerrno>
#include <span>
#include <string>
#include <utility>

#include "paging/page_record.h"
#include "platform/file_io.h"

namespace bextu {
namespace {

// The filler of every record: blanks enough for a record with no bytes of its own.
const std::string& Blanks() {
  static const std::string blanks(kRecordSize, ' ');
  return blanks;
}

}  // namespace

char* RecordBlock::Add(int16_t r, size_t filled) {
  if (!bytes_) bytes_ = std::make_unique_for_overwrite<char[]>(kRecords * kRecordSize);
  if (count_ == 0) first_ = r;
  filled_[count_++] = static_cast<uint16_t>(filled);
  char* room = bytes_.get() + used_;
  used_ += filled;
  return room;
}

int RecordBlock::WriteTo(int fd, SpaceAhead& space) {
  std::array<iovec, 2 * kRecords> pieces;
  char* own = bytes_.get();
  char* blanks = const_cast<char*>(Blanks().data());  // only read: iovec has no const form
  for (size_t k = 0; k < count_; ++k) {
    pieces[2 * k] = {own, filled_[k]};
    pieces[2 * k + 1] = {blanks, static_cast<size_t>(kRecordSize - filled_[k])};
    own += filled_[k];
  }
  const int64_t offset = RecordOffset(first_);
  const auto size = static_cast<int64_t>(kRecordSize * count_);
  const std::span<const iovec> run(pieces.data(), 2 * count_);
  count_ = 0;
  used_ = 0;
  space.Reserve(fd, offset, size);
  return WriteAllAt(fd, run, offset);
}

RecordWriter::~RecordWriter() {
  {
    std::unique_lock lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int RecordWriter::Write(int fd, RecordBlock& block) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread(&RecordWriter::Run, this);
  changed_.wait(lock, [this] { return error_ != 0 || waiting_.size() < kWaitingBlocks; });
  if (error_ != 0) return error_;
  waiting_.push_back(Job{fd, std::move(block)});
  block = RecordBlock();
  if (!spare_.empty()) {
    block = std::move(spare_.back());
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

int BatchedRecords::Add(int fd, int16_t r, size_t filled, char*& room) {
  if (!waiting_.Takes(r)) {
    const int error = threaded_ ? writer_.Write(fd, waiting_) : waiting_.WriteTo(fd, space_);
    if (error != 0) return error;
  }
  room = waiting_.Add(r, filled);
  return 0;
}

int BatchedRecords::Flush(int fd) {
  const int error = writer_.Finish();
  if (error != 0 || waiting_.Empty()) return error;
  return waiting_.WriteTo(fd, space_);
}

int BatchedRecords::Discard() {
  const int error = writer_.Finish();
  const bool forgot = !waiting_.Empty();
  waiting_ = RecordBlock();
  return error != 0 ? error : forgot ? ECANCELED : 0;
}

void RecordWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // ending, with nothing left to write
    Job& job = waiting_.front();
    if (error_ == 0) {
      lock.unlock();
      const int error = job.block.WriteTo(job.fd, space_);
      lock.lock();
      error_ = error;
      if (error == 0) spare_.push_back(std::move(job.block));
    }
    waiting_.pop_front();
    changed_.notify_all();
  }
}

}  // namespace bextu

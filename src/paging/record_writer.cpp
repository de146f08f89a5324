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
  return WriteAllAt(fd, run, offset).Code();
}

RecordWriter::RecordWriter(SpaceAhead& space) : space_(space) {
  for (size_t k = 0; k < kWaitingBlocks; ++k) free_.Push(RecordBlock());
}

int RecordWriter::Write(int fd, RecordBlock& block) {
  if (!thread_.joinable()) {
    thread_ = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
  }
  // The block given back last: while the thread keeps up, the caller takes turns with two blocks
  // and the third is never filled.
  RecordBlock empty = free_.PopNewest();
  if (const int error = error_; error != 0) {
    free_.Push(std::move(empty));
    return error;
  }
  toWrite_.Push(Job{fd, std::move(block)});
  block = std::move(empty);
  return 0;
}

int RecordWriter::Finish() {
  // Every block handed over is written once the thread has given back all that it holds.
  std::array<RecordBlock, kWaitingBlocks> held;
  for (RecordBlock& block : held) block = free_.PopNewest();
  for (RecordBlock& block : held) free_.Push(std::move(block));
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

void RecordWriter::Run(std::stop_token stop) {
  while (std::optional<Job> job = toWrite_.Pop(stop)) {
    if (error_ == 0) {
      error_ = job->block.WriteTo(job->fd, space_);
    } else {
      job->block = RecordBlock();  // not written once a write has failed
    }
    free_.Push(std::move(job->block));
  }
}

}  // namespace bextu

#include "paging/log_lines.h"

#include "platform/processors.h"

#include <optional>
#include <utility>

namespace bextu {

ErrnoResult LogLineReader::Open(const std::filesystem::path& path) {
  if (const ErrnoResult opened = source_.Open(path); opened.Failed()) return opened;
  opened_ = true;
  threaded_ =
      threads_ == ReadThreads::Always ||
      (threads_ == ReadThreads::BySize && source_.Size() >= kThreadedBytes && SeveralProcessors());
  if (!threaded_) return ErrnoResult();
  for (LogBlock& block : blocks_) free_.Push(&block);
  for (std::jthread& thread : decoding_) {
    thread = std::jthread([this](std::stop_token stop) { DecodeAhead(std::move(stop)); });
  }
  reading_ = std::jthread([this](std::stop_token stop) { ReadAhead(std::move(stop)); });
  return ErrnoResult();
}

void LogLineReader::ReadAhead(std::stop_token stop) {
  try {
    while (std::optional<LogBlock*> block = free_.Pop(stop)) {
      if (!source_.Cut(**block, [&] { return HoldEveryBlock(stop); })) {
        readError_ = source_.Error();
        break;
      }
      DecodeJob job{*block, {}};
      order_.Push(job.decoded.get_future());
      toDecode_.Push(std::move(job));
    }
  } catch (...) {
    failure_ = std::current_exception();
  }
  order_.Push({});
  toDecode_.Close();
}

void LogLineReader::DecodeAhead(std::stop_token stop) {
  while (std::optional<DecodeJob> job = toDecode_.Pop(stop)) {
    try {
      decode_(*job->block);
      job->decoded.set_value(job->block);
    } catch (...) {
      job->decoded.set_exception(std::current_exception());
    }
  }
}

bool LogLineReader::HoldEveryBlock(std::stop_token stop) {
  // The block being cut is out already; taking every other one waits for each to come back.
  std::array<LogBlock*, kBlocks - 1> held{};
  size_t count = 0;
  for (; count < held.size(); ++count) {
    std::optional<LogBlock*> block = free_.Pop(stop);
    if (!block) break;
    held[count] = *block;
  }
  for (size_t i = 0; i < count; ++i) free_.Push(held[i]);
  return count == held.size();
}

bool LogLineReader::NextBlockHere() {
  LogBlock& block = blocks_[0];
  current_ = nullptr;
  try {
    // No block is read ahead, so a long line may grow at once.
    if (!source_.Cut(block, [] { return true; })) {
      ended_ = true;
      error_ = source_.Error();
      return false;
    }
    decode_(block);
  } catch (...) {
    ended_ = true;
    throw;
  }
  current_ = &block;
  nextEnd_ = 0;
  bytePos_ = 0;
  unitPos_ = 0;
  return true;
}

bool LogLineReader::NextBlock() {
  if (ended_ || !opened_) return false;  // the end, or a file that did not open
  if (!threaded_) return NextBlockHere();
  if (current_) {
    free_.Push(current_);
    current_ = nullptr;
  }
  std::future<LogBlock*> next = *order_.Pop();
  if (!next.valid()) {
    ended_ = true;
    error_ = readError_;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return false;
  }
  try {
    current_ = next.get();
  } catch (...) {
    // The lines after a block that failed are not given: they would not follow on.
    ended_ = true;
    throw;
  }
  nextEnd_ = 0;
  bytePos_ = 0;
  unitPos_ = 0;
  return true;
}

bool LogLineReader::NextInNextBlock(std::u16string_view& line, std::string_view& bytes) {
  ownLine_ = false;
  lastLine_ = false;
  crLfFollows_ = false;
  do {
    if (!NextBlock()) return false;
  } while (current_->ends.empty());
  TakeNext(line, bytes);
  return true;
}

bool LogLineReader::TakeLine(std::string& bytes, size_t& units) {
  if (!ownLine_) return false;
  ownLine_ = false;
  LogBlock& block = *current_;
  block.bytes.resize(lineBytes_);
  bytes.swap(block.bytes);
  units = block.lineUnits;
  // The buffer given back may be that of a long page: it is not kept (a swap frees it, an
  // assignment may keep its memory).
  std::string().swap(block.bytes);
  return true;
}

}  // namespace bextu

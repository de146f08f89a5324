#include "paging/log_lines.h"

#include <utility>

namespace bextu {

LogLineReader::~LogLineReader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  freed_.notify_all();
  cut_.notify_all();
  if (reading_.joinable()) reading_.join();
  for (std::thread& thread : decoding_) thread.join();
}

int LogLineReader::Open(const std::filesystem::path& path) {
  const int error = source_.Open(path);
  if (error != 0) return error;
  for (Slot& slot : slots_) free_.push_back(&slot);
  for (size_t i = 0; i < kDecoders; ++i) decoding_.emplace_back(&LogLineReader::DecodeAhead, this);
  reading_ = std::thread(&LogLineReader::ReadAhead, this);
  return 0;
}

void LogLineReader::ReadAhead() {
  try {
    for (;;) {
      Slot* slot = nullptr;
      {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return stop_ || !free_.empty(); });
        if (stop_) return;
        slot = free_.back();
        free_.pop_back();
      }
      const bool filled = source_.Cut(slot->block, [this] { return MayGrow(); });
      {
        std::lock_guard lock(mutex_);
        if (filled) {
          slot->decoded = false;
          slot->failure = nullptr;
          order_.push_back(slot);
          toDecode_.push_back(slot);
        } else {
          free_.push_back(slot);
          readError_ = source_.Error();
          done_ = true;
        }
      }
      if (!filled) {
        cut_.notify_all();
        decoded_.notify_one();
        return;
      }
      cut_.notify_one();
    }
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      done_ = true;
    }
    cut_.notify_all();
    decoded_.notify_one();
  }
}

void LogLineReader::DecodeAhead() {
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      cut_.wait(lock, [this] { return stop_ || done_ || !toDecode_.empty(); });
      if (stop_ || toDecode_.empty()) return;
      slot = toDecode_.front();
      toDecode_.pop_front();
    }
    std::exception_ptr failure;
    try {
      decode_(slot->block);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      slot->decoded = true;
      slot->failure = failure;
    }
    decoded_.notify_one();
  }
}

bool LogLineReader::MayGrow() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return stop_ || (current_ == nullptr && order_.empty()); });
  return !stop_;
}

bool LogLineReader::NextBlock() {
  if (ended_ || !reading_.joinable()) return false;  // the end, or a file that did not open
  {
    std::unique_lock lock(mutex_);
    if (current_) {
      free_.push_back(current_);
      current_ = nullptr;
      freed_.notify_one();
    }
    decoded_.wait(lock, [this] { return order_.empty() ? done_ : order_.front()->decoded; });
    if (order_.empty()) {
      ended_ = true;
      error_ = readError_;
      if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
      return false;
    }
    Slot* slot = order_.front();
    order_.pop_front();
    if (slot->failure) {
      // The lines after a block that failed are not given: they would not follow on.
      ended_ = true;
      std::rethrow_exception(std::exchange(slot->failure, nullptr));
    }
    current_ = slot;
  }
  nextEnd_ = 0;
  bytePos_ = 0;
  unitPos_ = 0;
  return true;
}

bool LogLineReader::Next(std::u16string_view& line, std::string_view& bytes) {
  ownLine_ = false;
  while (current_ == nullptr || nextEnd_ == current_->block.ends.size()) {
    if (!NextBlock()) return false;
  }
  const LogBlock& block = current_->block;
  const LineEnd end = block.ends[nextEnd_++];
  bytes = std::string_view(block.bytes.data() + bytePos_, end.byte - bytePos_);
  line = std::u16string_view(block.text.data() + unitPos_, end.unit - unitPos_);
  ownLine_ = block.longLine;
  lineBytes_ = bytes.size();
  lineUnits_ = line.size();
  // A line end is one or two bytes, each one unit; a last line without one ends the block.
  size_t endLength = 0;
  if (end.byte < block.byteCount) {
    endLength = 1;
    if (block.bytes[end.byte] == '\r' && end.byte + 1 < block.byteCount &&
        block.bytes[end.byte + 1] == '\n') {
      endLength = 2;
    }
  }
  bytePos_ = end.byte + endLength;
  unitPos_ = end.unit + endLength;
  return true;
}

bool LogLineReader::TakeLine(std::u16string& text, std::string& bytes) {
  if (!ownLine_) return false;
  ownLine_ = false;
  LogBlock& block = current_->block;
  block.text.resize(lineUnits_);
  block.bytes.resize(lineBytes_);
  text.swap(block.text);
  bytes.swap(block.bytes);
  // The buffers given back may be those of a long page: they are not kept (a swap frees them,
  // an assignment may keep their memory).
  std::u16string().swap(block.text);
  std::string().swap(block.bytes);
  return true;
}

}  // namespace bextu

#include "paging/log_lines.h"

#include <utility>

namespace bextu {

LogLineReader::~LogLineReader() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

int LogLineReader::Open(const std::filesystem::path& path) {
  const int error = source_.Open(path);
  if (error != 0 || !source_.Regular()) return error;
  for (LogBlock& block : blocks_) free_.push_back(&block);
  thread_ = std::thread(&LogLineReader::ReadAhead, this);
  return 0;
}

void LogLineReader::ReadAhead() {
  try {
    for (;;) {
      LogBlock* block = nullptr;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stop_ || !free_.empty(); });
        if (stop_) return;
        block = free_.back();
        free_.pop_back();
      }
      const bool filled = source_.Fill(*block, [this] { return MayGrow(); });
      {
        std::lock_guard lock(mutex_);
        if (filled) {
          ready_.push_back(block);
        } else {
          free_.push_back(block);
          readError_ = source_.Error();
          done_ = true;
        }
      }
      changed_.notify_one();
      if (!filled) return;
    }
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      done_ = true;
    }
    changed_.notify_one();
  }
}

bool LogLineReader::MayGrow() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stop_ || (current_ == nullptr && ready_.empty()); });
  return !stop_;
}

bool LogLineReader::NextBlock() {
  if (!thread_.joinable()) {
    if (ended_ || !source_.Fill(blocks_[0], [] { return true; })) {
      ended_ = true;
      error_ = source_.Error();
      return false;
    }
    current_ = &blocks_[0];
  } else {
    std::unique_lock lock(mutex_);
    if (current_) {
      free_.push_back(current_);
      current_ = nullptr;
      changed_.notify_one();
    }
    changed_.wait(lock, [this] { return done_ || !ready_.empty(); });
    if (ready_.empty()) {
      error_ = readError_;
      if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
      return false;
    }
    current_ = ready_.front();
    ready_.pop_front();
  }
  nextEnd_ = 0;
  bytePos_ = 0;
  unitPos_ = 0;
  return true;
}

bool LogLineReader::Next(std::u16string_view& line, std::string_view& bytes) {
  ownLine_ = false;
  while (current_ == nullptr || nextEnd_ == current_->ends.size()) {
    if (!NextBlock()) return false;
  }
  const LogBlock& block = *current_;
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
  LogBlock& block = *current_;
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

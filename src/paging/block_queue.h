// A queue between the threads of the log reader, and of the record writer, of fixed capacity. Its
// items are their blocks, or stand one each for a block (the block's decoding job, its decoded
// result, a block's write), and each owns a fixed number of blocks: so no queue ever holds more
// items than it has room for, a push never waits and never allocates, and only a pop waits.
#pragma once

#include <cassert>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace bextu {

template <typename T>
class BlockQueue {
 public:
  // A queue with room for `capacity` items.
  explicit BlockQueue(size_t capacity) : items_(capacity) {}
  BlockQueue(const BlockQueue&) = delete;
  BlockQueue& operator=(const BlockQueue&) = delete;

  // Adds `item` at the back; the queue is never full (see above).
  void Push(T item) {
    {
      std::lock_guard lock(mutex_);
      assert(count_ < items_.size());
      items_[(front_ + count_) % items_.size()] = std::move(item);
      ++count_;
    }
    changed_.notify_one();
  }

  // Takes the front item, waiting for one; none when `stop` is requested while the queue is empty,
  // or when it is closed and empty.
  std::optional<T> Pop(std::stop_token stop = {}) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait(lock, stop, [this] { return count_ > 0 || closed_; }) || count_ == 0) {
      return std::nullopt;
    }
    T item = std::move(items_[front_]);
    front_ = (front_ + 1) % items_.size();
    --count_;
    return item;
  }

  // Takes the item pushed last, waiting for one: of blocks given back, the one whose memory was
  // touched last.
  T PopNewest() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return count_ > 0; });
    --count_;
    return std::move(items_[(front_ + count_) % items_.size()]);
  }

  // Lets every waiting and later Pop return once the queue is empty.
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;  // an item pushed, or the queue closed
  std::vector<T> items_;                 // a ring of count_ items from front_
  size_t front_ = 0;
  size_t count_ = 0;
  bool closed_ = false;
};

}  // namespace bextu

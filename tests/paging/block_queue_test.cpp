/*
 * Checks the order in which BlockQueue gives its items and what ends a Pop. The first two tests
 * work on one thread. The last lets a second thread pop from an empty queue while the test thread
 * pushes, closes or requests a stop.
 */
#include "paging/block_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace bextu {
namespace {

TEST(BlockQueueTest, ItemsComeOutInTheOrderTheyWentInAroundTheRing) {
  BlockQueue<std::string> queue(3);
  std::string out;
  // More items than the capacity go through, never more than three at once.
  for (int round = 0; round < 4; ++round) {
    queue.Push("a" + std::to_string(round));
    queue.Push("b" + std::to_string(round));
    out += *queue.Pop();
    // Goes in while b is still queued, so order must hold in a partly emptied queue too.
    queue.Push("c" + std::to_string(round));
    out += *queue.Pop();
    out += *queue.Pop();
  }
  EXPECT_EQ(out, "a0b0c0a1b1c1a2b2c2a3b3c3");
}

TEST(BlockQueueTest, AClosedQueueGivesWhatItHoldsThenNothing) {
  BlockQueue<int> queue(2);
  queue.Push(1);
  queue.Close();
  EXPECT_EQ(queue.Pop(), std::optional<int>(1));
  EXPECT_EQ(queue.Pop(), std::nullopt);
  // Asked again, because the end must last.
  EXPECT_EQ(queue.Pop(), std::nullopt);
}

TEST(BlockQueueTest, AWaitingPopEndsWithAnItemAClosingOrAStop) {
  struct Case {
    const char* name;
    void (*end)(BlockQueue<int>&, std::jthread&);
    std::optional<int> popped;
  };
  const Case cases[] = {
      {"an item", [](BlockQueue<int>& q, std::jthread&) { q.Push(7); }, 7},
      {"the queue closed", [](BlockQueue<int>& q, std::jthread&) { q.Close(); }, std::nullopt},
      {"a stop", [](BlockQueue<int>&, std::jthread& t) { t.request_stop(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockQueue<int> queue(1);
    // No case expects -1, so a Pop that never returned a result would show.
    std::optional<int> popped = -1;
    std::jthread waiting([&](std::stop_token stop) { popped = queue.Pop(stop); });
    // This may run before the thread reaches Pop; the result must be the same either way. The join
    // comes before popped is read, as the thread writes it.
    c.end(queue, waiting);
    waiting.join();
    EXPECT_EQ(popped, c.popped);
  }
}

}  // namespace
}  // namespace bextu

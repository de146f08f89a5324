// The journal's writer: a change reaches the disk at once after a pause, later ones in batched
// syncs at least a second apart, and the box's text only once the typing has paused.
#include "paging/journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/text.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

using Clock = std::chrono::steady_clock;

class JournalWriterTest : public ::testing::Test {
 protected:
  JournalWriterTest() {
    journal.SetFolder(folder.folder(), true);
    journal.SetSyncHook([this] {
      const std::lock_guard lock(mutex);
      syncs.push_back(Clock::now());
      synced.notify_all();
    });
    JournalBase base;
    base.netName = u"UNIX-MAIL";
    journal.Begin(base);
  }
  ~JournalWriterTest() override { journal.Remove(); }

  // Waits until the writer has synced `n` times; false after a long while without.
  bool WaitForSyncs(size_t n) {
    std::unique_lock lock(mutex);
    return synced.wait_for(lock, std::chrono::seconds(20), [&] { return syncs.size() >= n; });
  }

  JournalContents Contents() { return ParseJournal(ReadFileBytes(ToFsPath(journal.Path()))); }

  static JournalStep Commit(int16_t position) {
    JournalStep step;
    step.op = JournalOp::Commit;
    step.position = position;
    step.bytes = "From x\r\n";
    return step;
  }

  TempDir folder;
  std::mutex mutex;
  std::condition_variable synced;
  std::vector<Clock::time_point> syncs;
  Journal journal;
};

TEST_F(JournalWriterTest, TheFirstChangeIsSyncedAtOnceAndLaterOnesInOneBatch) {
  // What the file holds at each sync, which the hook sees after the records were written.
  std::vector<size_t> steps;
  journal.SetSyncHook([this, &steps] {
    const size_t held = Contents().steps.size();
    const std::lock_guard lock(mutex);
    steps.push_back(held);
    syncs.push_back(Clock::now());
    synced.notify_all();
  });
  journal.Add(Commit(0));
  ASSERT_TRUE(WaitForSyncs(1));
  for (int16_t p = 1; p <= 20; ++p) journal.Add(Commit(p));
  ASSERT_TRUE(WaitForSyncs(2));
  const std::lock_guard lock(mutex);
  EXPECT_EQ(steps[0], 1u);
  EXPECT_EQ(steps[1], 21u) << "the twenty changes that came during the pause, in one sync";
}

TEST_F(JournalWriterTest, TheBoxsNewestTextIsWrittenAfterTheTypingPauses) {
  const Clock::time_point typed = Clock::now();
  journal.NoteBox(3, u"From 4\r\nfirst");
  journal.NoteBox(3, u"From 4\r\nfirst and second");
  ASSERT_TRUE(WaitForSyncs(1));
  {
    const std::lock_guard lock(mutex);
    EXPECT_GE(syncs[0] - typed, Journal::kBoxDelay);
  }
  const JournalContents contents = Contents();
  ASSERT_EQ(contents.steps.size(), 1u);
  EXPECT_EQ(contents.steps[0].box, u"From 4\r\nfirst and second");
  EXPECT_EQ(contents.steps[0].position, 3);

  // A change written back supersedes the noted text; the box showing its page again cancels
  // the written one.
  journal.NoteBox(3, u"never written");
  journal.Add(Commit(0));
  journal.DropBox();
  ASSERT_EQ(journal.Sync(), 0);
  const JournalContents after = Contents();
  ASSERT_EQ(after.steps.size(), 2u);
  EXPECT_EQ(after.steps[1].op, JournalOp::Commit);
}

TEST_F(JournalWriterTest, AJournalThatCannotBeMadeStopsWithItsError) {
  Journal broken;
  broken.SetFolder(folder.folder() + u"file/", true);
  folder.Write("file", "not a folder");
  JournalBase base;
  broken.Begin(base);
  broken.Add(Commit(0));
  EXPECT_NE(broken.Error(), 0);
  EXPECT_TRUE(broken.Path().empty());
}

}  // namespace
}  // namespace bextu

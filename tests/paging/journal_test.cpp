// The journal's writer: a change reaches the disk at once after a pause, later ones in batched
// syncs at least a second apart, and the box's text only once the typing has paused.
#include "paging/journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

// The article box as the journal reads it, counting the reads.
struct FakeBox {
  std::u16string text;
  uint64_t revision = 0;
  int reads = 0;
  void Type(std::u16string_view typed) {
    text += typed;
    ++revision;
  }
};

class JournalBoxTest : public JournalWriterTest {
 protected:
  JournalBoxTest() {
    journal.SetBoxSource([this] {
      ++box.reads;
      return Journal::BoxView{box.text, box.revision};
    });
  }
  // A key typed into the box on page `position` and its note.
  void Type(int16_t position, std::u16string_view typed) {
    box.Type(typed);
    journal.NoteBox(position, box.revision);
  }
  // Calls WriteDueBox until it hands the text over, as the box's timer does.
  void WaitForDueBox() {
    while (const std::optional<std::chrono::milliseconds> left = journal.WriteDueBox()) {
      std::this_thread::sleep_for(*left);
    }
  }

  FakeBox box;
};

TEST_F(JournalBoxTest, KeysReadNothingAndThePauseReadsTheBoxOnce) {
  box.text = u"From 4\r\n";
  const Clock::time_point typed = Clock::now();
  for (const char16_t* key : {u"f", u"i", u"r", u"s", u"t"}) {
    Type(3, key);
    ASSERT_TRUE(journal.WriteDueBox().has_value()) << "not due while the keys come";
  }
  EXPECT_EQ(box.reads, 0) << "a key hands the journal no copy of the text";
  WaitForDueBox();
  EXPECT_GE(Clock::now() - typed, Journal::kBoxDelay);
  EXPECT_EQ(box.reads, 1);
  EXPECT_FALSE(journal.WriteDueBox().has_value()) << "nothing waits once it is handed over";
  ASSERT_TRUE(WaitForSyncs(1));
  EXPECT_EQ(box.reads, 1) << "the writer never reads the box";
  const JournalContents contents = Contents();
  ASSERT_EQ(contents.steps.size(), 1u);
  EXPECT_EQ(contents.steps[0].op, JournalOp::Box);
  EXPECT_EQ(contents.steps[0].box, u"From 4\r\nfirst");
  EXPECT_EQ(contents.steps[0].position, 3);
}

TEST_F(JournalBoxTest, ASyncBeforeThePauseWritesTheBoxAsItIsThen) {
  // A kill between keys ends the run through a sync, which must keep the text typed so far.
  box.text = u"From 1\r\n";
  Type(0, u"a");
  Type(0, u"b");
  ASSERT_EQ(journal.Sync(), 0);
  EXPECT_EQ(box.reads, 1);
  const JournalContents contents = Contents();
  ASSERT_EQ(contents.steps.size(), 1u);
  EXPECT_EQ(contents.steps[0].box, u"From 1\r\nab");
  EXPECT_FALSE(journal.WriteDueBox().has_value()) << "the sync took the note";
}

TEST_F(JournalBoxTest, AChangeWrittenBackOrTheBoxsOwnPageLeavesNoNoteToWrite) {
  box.text = u"From 4\r\n";
  Type(3, u"written");
  WaitForDueBox();
  ASSERT_TRUE(WaitForSyncs(1));
  // A change written back supersedes the noted text; the box showing its page again cancels
  // the written one.
  Type(3, u" never");
  journal.Add(Commit(0));
  EXPECT_FALSE(journal.WriteDueBox().has_value());
  Type(0, u" nor this");
  journal.DropBox();
  EXPECT_FALSE(journal.WriteDueBox().has_value());
  ASSERT_EQ(journal.Sync(), 0);
  EXPECT_EQ(box.reads, 1);
  const JournalContents after = Contents();
  ASSERT_EQ(after.steps.size(), 3u);
  EXPECT_EQ(after.steps[0].box, u"From 4\r\nwritten");
  EXPECT_EQ(after.steps[1].op, JournalOp::Commit);
  EXPECT_EQ(after.steps[2].op, JournalOp::Box);
  EXPECT_EQ(after.steps[2].position, -1);
}

TEST_F(JournalBoxTest, ABoxChangedWithoutANoteIsNotWrittenAsTheNotedPage) {
  // The program put another page's text into the box after the last key: that text is not the
  // edit of the noted page.
  box.text = u"From 2\r\n";
  Type(1, u"typed");
  box.text = u"From 3\r\nanother page";
  ++box.revision;
  ASSERT_EQ(journal.Sync(), 0);
  for (const JournalStep& step : Contents().steps) EXPECT_NE(step.op, JournalOp::Box);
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

// The journal of the open document's unsaved changes: a file of its own in the journal folder,
// locked while this run lives, which the page table's procedures append their operations to and
// a thread of its own writes and syncs, at most about once a second. A run that dies leaves it
// unlocked, and the next start offers to rebuild the document from it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "paging/journal_format.h"
#include "platform/file_handle.h"
#include "platform/file_identity.h"

namespace bextu {

class Journal {
 public:
  // How long the box's text waits after its last change before it is written.
  static constexpr std::chrono::milliseconds kBoxDelay{500};
  // The least time between two syncs.
  static constexpr std::chrono::milliseconds kSyncGap{1000};

  Journal();
  // Ends the writer after writing what waits; the file stays (a clean end removes it first).
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The folder that journals live in (ending in the folder separator) and whether it is the
  // user's own, made 0700 and refused when it is a link or another user's.
  void SetFolder(std::u16string folder, bool own);
  const std::u16string& Folder() const { return folder_; }
  bool FolderOwn() const { return folderOwn_; }

  // Records the changes of a document built from `base` from now on, in place of the file of the
  // document before, which is removed; the new file is made by the first change. Without a
  // folder nothing is recorded. With `read`, the file's state when base's digest was taken as it
  // was read: the digest is kept only while the file is still in that state when the base is
  // written (else it is 0, which no recovery trusts); nothing reads the file again.
  void Begin(JournalBase base, std::optional<FileIdentity> read = std::nullopt);
  // True while changes are recorded.
  bool Recording() const { return base_.has_value(); }

  // Appends an operation of the page table; it supersedes the box's text noted before it.
  // Nothing is appended while paused.
  void Add(const JournalStep& step);
  // While `paused`, the page table's operations are not recorded: following pages the log's own
  // lines, which a replay takes from the log again.
  void SetPaused(bool paused) { paused_ = paused; }
  // The document's log is followed: it may grow before the base's digest is taken, which then
  // trusts a file that is still the one read and at least as long.
  void LogGrows() { followed_ = true; }
  // Records that following, opened at the log's size `from`, took its lines up to byte `to`.
  // Before the first change it only waits, merged with those before it, and goes with that
  // change: a followed log that nobody changed leaves no journal.
  void Followed(int64_t from, int64_t to);
  // The article box as it now is: its text and the count of its changes.
  struct BoxView {
    const std::u16string& text;
    uint64_t revision = 0;
  };
  // Where the box is read, on the box's own thread only (by WriteDueBox and Sync), never by the
  // writer; it lives as long as the journal.
  void SetBoxSource(std::function<BoxView()> source);
  // Notes that the box's text on the page at `position` changed, now at `revision`, and is
  // unwritten. Nothing of the text is read: a key costs the journal no copy of it.
  void NoteBox(int16_t position, uint64_t revision);
  // On the box's thread: once the typing has paused kBoxDelay after the last note, reads the
  // box's text (its one copy for the pause) and hands it to the writer. How long until it is
  // due, or nothing when no note waits.
  std::optional<std::chrono::milliseconds> WriteDueBox();
  // The box holds its page's text again: a noted text is forgotten, a written one cancelled.
  void DropBox();

  // Writes and syncs everything that waits, the box's noted text too, on the box's thread; 0 or
  // the error.
  [[nodiscard]] int Sync();
  // Writes and syncs the marker of a save about to put `saved` in place; 0 or the error.
  [[nodiscard]] int MarkSaved(const JournalSaved& saved);
  // Stops recording and removes the file.
  void Remove();
  // Stops recording and closes the file, which stays for the next start to offer.
  void Keep();

  // The file's name, empty while there is none.
  const std::u16string& Path() const { return path_; }
  // The error that stopped the journal, 0 while it works.
  int Error() const { return error_; }
  // The error that stopped the journal the first time it is asked for, else 0: the user is told
  // once.
  int UntoldError() { return error_ != 0 && !told_.exchange(true) ? error_.load() : 0; }

  // Called by the writer before each sync it makes, for tests that count them.
  void SetSyncHook(std::function<void()> hook);

 private:
  // Forgets the document recorded before: its base, what waits for the writer and what was noted
  // of following and of the box.
  void ResetRun();
  // Makes the file under a free name in the folder and locks it; 0 or the error.
  [[nodiscard]] int Create();
  // Removes the file and its name; the file lock is held.
  void DropFile();
  // Appends `record`, making the file and writing its header and base first when needed.
  void Append(std::string record);
  // What a write takes from what waits: the base due first, then the records.
  struct Taken {
    std::optional<JournalBase> base;
    std::optional<FileIdentity> read;
    bool grows = false;
    std::string bytes;
    std::optional<JournalStep> box;  // encoded after the bytes, outside the lock
  };
  // Takes what waits; the lock is held. The box's text is moved, not encoded, so that the main
  // thread does not wait on a long one.
  Taken TakeLocked();
  // Copies the box's noted text for the writer; on the box's thread.
  void HandOverBox();
  // The bytes to write for `taken`, the header and base first when they are due, the box last.
  static std::string Joined(Taken taken);
  // The header and the base, whose digest stays only while the file is still as `read` says.
  // With `grows` (a followed log), a file that is still the one read and at least as long keeps
  // it: following only appends, and checks that it does.
  static std::string HeadOf(JournalBase base, const std::optional<FileIdentity>& read, bool grows);
  // Writes `bytes` at the file's end; the file lock is held. 0 or the error.
  [[nodiscard]] int WriteOut(std::string_view bytes);
  // Takes what was written to the disk; the file lock is held. 0 or the error.
  [[nodiscard]] int SyncFile();
  // Keeps the first error, which stops the journal.
  void NoteError(int error);
  void Run(std::stop_token stop);

  std::u16string folder_;
  bool folderOwn_ = false;
  std::optional<JournalBase> base_;
  std::optional<FileIdentity> read_;
  bool started_ = false;  // the header and base are in the file or waiting
  bool paused_ = false;
  bool followed_ = false;                 // the log was followed since the base
  std::optional<JournalStep> followDue_;  // following before the first change
  bool boxWritten_ = false;               // a text was noted since the last operation
  std::function<BoxView()> boxSource_;
  std::optional<int16_t> boxNoted_;  // the page of the box's unwritten text, not yet copied
  uint64_t boxRevision_ = 0;         // the box's revision at that note
  std::chrono::steady_clock::time_point boxNotedAt_;

  std::mutex mutex_;  // guards what follows, shared with the writer
  std::condition_variable_any wake_;
  std::string waiting_;
  std::optional<JournalBase> baseDue_;  // goes first, with the header, once it has its digest
  std::optional<FileIdentity> baseRead_;
  bool baseGrows_ = false;
  std::optional<JournalStep> box_;  // the box's text, due, for the writer to encode

  std::mutex fileMutex_;  // one writer of the file at a time
  FileHandle file_;
  FileHandle folderToSync_;  // the new file's folder until its first sync
  std::u16string path_;
  std::function<void()> syncHook_;
  std::atomic<int> error_{0};
  std::atomic<bool> told_{false};

  std::jthread writer_;  // last: it ends before the members it uses
};

// The name of journal files' ending, by which the folder's journals are found.
constexpr std::u16string_view kJournalSuffix = u".journal";

}  // namespace bextu

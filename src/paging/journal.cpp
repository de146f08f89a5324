#include "paging/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "paging/page_file.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace bextu {

Journal::Journal() = default;

Journal::~Journal() {
  if (writer_.joinable()) {
    writer_.request_stop();
    writer_.join();
  }
  if (Recording()) static_cast<void>(Sync());  // a failure has nobody left to tell
}

void Journal::SetFolder(std::u16string folder, bool own) {
  folder_ = std::move(folder);
  folderOwn_ = own;
}

void Journal::ResetRun() {
  base_.reset();
  {
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    baseDue_.reset();
    box_.reset();
  }
  started_ = false;
  boxWritten_ = false;
  boxNoted_.reset();
  followed_ = false;
  followDue_.reset();
}

void Journal::Begin(JournalBase base, std::optional<FileIdentity> read) {
  ResetRun();
  {
    // What the file holds belongs to the document before; this one's is made by its first change.
    const std::lock_guard fileLock(fileMutex_);
    DropFile();
  }
  // Without a folder (a state record that no start-up placed) nothing is recorded.
  if (folder_.empty()) return;
  base_ = std::move(base);
  read_ = read;
}

int Journal::Create() {
  FileHandle dir;
  if (const int error = OpenPageFolder(folder_, folderOwn_, dir).Code(); error != 0) return error;
  const std::string stem = "bexTU-" + std::to_string(getpid()) + "-";
  // Held while this run lives: a journal that nobody holds is a dead run's. Another run's offer
  // may lock a new file first and remove it as empty: the next name is tried then.
  int fd = -1;
  std::string name;
  const ErrnoResult made = CreateLockedFile(
      dir.Get(), 100, [&stem](int k) { return stem + std::to_string(k) + ".journal"; },
      O_WRONLY | O_APPEND, fd, name);
  if (made.Failed()) return made.Code();
  const std::lock_guard fileLock(fileMutex_);
  file_ = FileHandle(fd);
  path_ = folder_ + AsciiToU16(name);
  folderToSync_ = std::move(dir);
  return 0;
}

void Journal::Append(std::string record) {
  if (!Recording() || error_ != 0) return;
  if (!file_.IsOpen()) {
    error_ = Create();
    if (error_ != 0) return;
  }
  if (!writer_.joinable()) writer_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  bool idle = false;
  {
    const std::lock_guard lock(mutex_);
    idle = waiting_.empty();
    if (!started_) {
      baseDue_ = *base_;
      baseRead_ = read_;
      baseGrows_ = followed_;
      if (followDue_) waiting_ += EncodeJournalStep(*followDue_);
      followDue_.reset();
    }
    // A page's record is moved, not copied, when nothing waits before it.
    if (waiting_.empty()) {
      waiting_ = std::move(record);
    } else {
      waiting_ += record;
    }
  }
  started_ = true;
  // A writer told of what waited already takes this with it.
  if (idle) wake_.notify_one();
}

void Journal::Add(const JournalStep& step) {
  if (!Recording() || paused_) return;
  {
    const std::lock_guard lock(mutex_);
    box_.reset();
  }
  boxNoted_.reset();
  boxWritten_ = false;
  Append(EncodeJournalStep(step));
}

void Journal::Followed(int64_t from, int64_t to) {
  if (!Recording()) return;
  if (started_) {
    JournalStep step;
    step.op = JournalOp::Follow;
    step.from = from;
    step.to = to;
    Append(EncodeJournalStep(step));
    return;
  }
  // Checks with no change between them replay as one from where the first opened.
  if (!followDue_) {
    followDue_.emplace();
    followDue_->op = JournalOp::Follow;
    followDue_->from = from;
  }
  followDue_->to = to;
}

void Journal::SetBoxSource(std::function<BoxView()> source) {
  boxSource_ = std::move(source);
}

void Journal::NoteBox(int16_t position, uint64_t revision) {
  if (!Recording() || error_ != 0) return;
  if (!file_.IsOpen() || !started_) {
    // The file and its base are made now, so that the writer only has the box to add.
    Append(std::string());
    if (error_ != 0) return;
  }
  boxNoted_ = position;
  boxRevision_ = revision;
  boxNotedAt_ = std::chrono::steady_clock::now();
  boxWritten_ = true;
}

std::optional<std::chrono::milliseconds> Journal::WriteDueBox() {
  if (!boxNoted_) return std::nullopt;
  const auto left = boxNotedAt_ + kBoxDelay - std::chrono::steady_clock::now();
  if (left > std::chrono::steady_clock::duration::zero()) {
    return std::chrono::ceil<std::chrono::milliseconds>(left);
  }
  HandOverBox();
  wake_.notify_one();
  return std::nullopt;
}

void Journal::HandOverBox() {
  if (!boxNoted_ || !boxSource_) return;
  const int16_t position = *boxNoted_;
  boxNoted_.reset();
  const BoxView box = boxSource_();
  // A box changed since without a note shows something else (the program put a page there):
  // the noted text is nowhere to be read, and the box's is not that page's edit.
  if (box.revision != boxRevision_) return;
  JournalStep step;
  step.op = JournalOp::Box;
  step.position = position;
  step.box = box.text;
  const std::lock_guard lock(mutex_);
  box_ = std::move(step);
}

void Journal::DropBox() {
  if (!Recording()) return;
  boxNoted_.reset();
  {
    const std::lock_guard lock(mutex_);
    box_.reset();
  }
  if (!boxWritten_) return;
  boxWritten_ = false;
  JournalStep none;
  none.op = JournalOp::Box;
  none.position = -1;
  Append(EncodeJournalStep(none));
}

std::string Journal::HeadOf(JournalBase base, const std::optional<FileIdentity>& read, bool grows) {
  if (read) {
    const std::optional<FileIdentity> now = IdentityAt(ToFsPath(base.path));
    const bool asRead =
        now && (grows ? now->SameFile(*read) && now->size >= base.size : *now == *read);
    if (!asRead) base.digest = 0;
  }
  return std::string(kJournalMagic) + EncodeJournalBase(base);
}

Journal::Taken Journal::TakeLocked() {
  Taken taken;
  taken.base = std::move(baseDue_);
  taken.read = baseRead_;
  taken.grows = baseGrows_;
  baseDue_.reset();
  taken.bytes = std::move(waiting_);
  waiting_.clear();
  taken.box = std::move(box_);
  box_.reset();
  return taken;
}

std::string Journal::Joined(Taken taken) {
  if (taken.box) taken.bytes += EncodeJournalStep(*taken.box);
  if (!taken.base) return std::move(taken.bytes);
  return HeadOf(std::move(*taken.base), taken.read, taken.grows) + taken.bytes;
}

int Journal::WriteOut(std::string_view bytes) {
  if (bytes.empty() || !file_.IsOpen()) return 0;
  return WriteAll(file_.Get(), bytes).Code();
}

int Journal::SyncFile() {
  if (!file_.IsOpen()) return 0;
  if (syncHook_) syncHook_();
  if (fdatasync(file_.Get()) != 0) return errno;
  // A new file's name reaches the disk with its folder: once, with its first sync.
  if (!folderToSync_.IsOpen()) return 0;
  const int error = fsync(folderToSync_.Get()) == 0 ? 0 : errno;
  static_cast<void>(folderToSync_.Close());  // a folder opened for reading has nothing to lose
  return error;
}

int Journal::Sync() {
  HandOverBox();
  const std::lock_guard fileLock(fileMutex_);
  Taken taken;
  {
    const std::lock_guard lock(mutex_);
    taken = TakeLocked();
  }
  int error = WriteOut(Joined(std::move(taken)));
  if (error == 0) error = SyncFile();
  NoteError(error);
  return error;
}

void Journal::NoteError(int error) {
  int none = 0;
  if (error != 0) error_.compare_exchange_strong(none, error);
}

int Journal::MarkSaved(const JournalSaved& saved) {
  if (!Recording() || !started_ || error_ != 0) return 0;
  {
    const std::lock_guard lock(mutex_);
    waiting_ += EncodeJournalSaved(saved);
  }
  return Sync();
}

void Journal::Remove() {
  ResetRun();
  const std::lock_guard fileLock(fileMutex_);
  DropFile();
}

void Journal::DropFile() {
  static_cast<void>(folderToSync_.Close());  // read only
  if (file_.IsOpen()) {
    // Only while the name still leads to this file, as the page file's is removed.
    static_cast<void>(RemovePageFileName(path_, file_.Get()));
    static_cast<void>(file_.Close());
  }
  path_.clear();
}

void Journal::Keep() {
  if (Recording()) static_cast<void>(Sync());  // what it cannot sync is lost either way
  ResetRun();
  const std::lock_guard fileLock(fileMutex_);
  static_cast<void>(folderToSync_.Close());  // read only
  static_cast<void>(file_.Close());
  path_.clear();
}

void Journal::SetSyncHook(std::function<void()> hook) {
  const std::lock_guard fileLock(fileMutex_);
  syncHook_ = std::move(hook);
}

// Each record is written as soon as it comes, so that a killed run's kernel still has it; the
// syncs that take it to the disk are at least kSyncGap apart, the first after a pause at once.
void Journal::Run(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastSync{};
  bool unsynced = false;
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    const auto now = Clock::now();
    const bool syncDue = unsynced && now - lastSync >= kSyncGap;
    if (waiting_.empty() && !box_ && !syncDue) {
      const auto due = [this] { return !waiting_.empty() || box_.has_value(); };
      if (unsynced) {
        wake_.wait_until(lock, stop, lastSync + kSyncGap, due);
      } else {
        wake_.wait(lock, stop, due);
      }
      continue;
    }
    // What is taken is written before a Sync on the caller's thread can look: the file's lock
    // is held from the taking on.
    lock.unlock();
    {
      const std::lock_guard fileLock(fileMutex_);
      Taken taken;
      {
        const std::lock_guard again(mutex_);
        taken = TakeLocked();
      }
      const std::string bytes = Joined(std::move(taken));
      int error = WriteOut(bytes);
      unsynced = unsynced || !bytes.empty();
      if (unsynced && now - lastSync >= kSyncGap) {
        if (error == 0) error = SyncFile();
        lastSync = now;
        unsynced = false;
      }
      NoteError(error);
    }
    lock.lock();
  }
}

}  // namespace bextu

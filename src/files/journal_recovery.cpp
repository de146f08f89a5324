#include "files/journal_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "files/split_path.h"
#include "paging/document.h"
#include "paging/document_journal.h"
#include "paging/journal.h"
#include "paging/log_follow.h"
#include "paging/page_file.h"
#include "paging/page_store.h"
#include "platform/byte_digest.h"
#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/text_codec.h"
#include "state/app_state.h"
#include "view/log_paging.h"
#include "view/page_view.h"

namespace bextu {
namespace {

// True when the regular file at `path` begins with `size` bytes of the digest `digest` and, when
// `whole`, holds no more; `bytes`, when given, receives them.
bool BeginsWith(std::u16string_view path, int64_t size, uint64_t digest, bool whole,
                std::string* bytes) {
  FileHandle file = OpenRegularFile(ToFsPath(path), O_RDONLY);
  struct stat st {};
  if (!file.IsOpen() || fstat(file.Get(), &st) != 0) return false;
  if (whole && st.st_size != size) return false;
  ByteDigest read;
  std::string block(size_t{1} << 20, '\0');
  for (int64_t offset = 0; offset < size;) {
    const auto n =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(block.size()), size - offset));
    if (ReadAllAt(file.Get(), block.data(), n, offset).Failed()) return false;
    const std::string_view piece(block.data(), n);
    read.Add(piece);
    if (bytes != nullptr) bytes->append(piece);
    offset += static_cast<int64_t>(n);
  }
  return read.Value() == digest;
}

// True when the base's file begins with the bytes that the journal was made from; `bytes`, when
// given, receives them.
bool BeginsAsJournalled(const JournalBase& base, std::string* bytes) {
  return base.digest != 0 && BeginsWith(base.path, base.size, base.digest, false, bytes);
}

// While it lives the base's net, with the separators it was paged with, is the current net; the
// net table is the user's again after it.
class BaseNet {
 public:
  BaseNet(AppState& s, const JournalBase& base) : s_(s), nets_(s.nets) {
    s.currentNet = base.net;
    for (int k = 0; k < kSeparatorCount; ++k) s.nets.separator[k][base.net] = base.separators[k];
  }
  ~BaseNet() { s_.nets = nets_; }
  BaseNet(const BaseNet&) = delete;
  BaseNet& operator=(const BaseNet&) = delete;

 private:
  AppState& s_;
  const NetTable nets_;
};

// Puts the page text `bytes` of the document's encoding into the page buffer, as a page read.
void LoadBuffer(AppState& s, const std::string& bytes, int16_t headerLength, ClipMark clip) {
  s.articleText = DecodeText(PageStoreOf(s).Encoding(), bytes);
  s.articleBytes.text = bytes;
  s.articleBytes.units = static_cast<int64_t>(s.articleText.size());
  s.articleBytes.valid = true;
  s.headerLength = headerLength;
  s.clipFlag = clip;
}

// Pages the base's log afresh with the net it was paged with; false when it gives fewer pages.
bool PageBase(AppState& s, const JournalBase& base, FileIdentity& read) {
  const BaseNet net(s, base);
  int16_t position = 0;
  LogRead whole;
  const bool paged = ReadLogFile(s, base.path, position, &whole) == 0;
  read = whole.identity;
  return paged && s.pageCount >= base.pageCount && PageStoreOf(s).Encoding() == base.encoding;
}

// Whether the run that died followed its log: the log may have grown since, so its replay takes
// the log only as far as that run had it at each step.
bool Followed(const JournalContents& contents) {
  return std::any_of(contents.steps.begin(), contents.steps.end(),
                     [](const JournalStep& step) { return step.op == JournalOp::Follow; });
}

// The file at `path` as if it were `size` bytes long, for a follower opened there.
std::optional<FileIdentity> IdentityAtSize(std::u16string_view path, int64_t size) {
  std::optional<FileIdentity> read = IdentityAt(ToFsPath(path));
  if (read) read->size = size;
  return read;
}

// Pages the first `size` bytes of the base's log, as a read of them at once, with the net it was
// paged with; false when they give other pages than the base had.
bool PageBasePrefix(AppState& s, const JournalBase& base, FileIdentity& read) {
  const std::optional<FileIdentity> empty = IdentityAtSize(base.path, 0);
  if (!empty) return false;
  const BaseNet net(s, base);
  LogFollower follower;
  const bool paged = follower.Open(ToFsPath(base.path), *empty, TextEncoding::Cp932, false) == 0 &&
                     follower.Check(s, true, base.size) == FollowStop::None &&
                     follower.TakenEnd() == base.size;
  read = *empty;
  read.size = base.size;
  return paged && s.pageCount == base.pageCount && PageStoreOf(s).Encoding() == base.encoding;
}

// Follows the log again as the run that died did at `step`: opened where it opened, up to the
// bytes it took; false when the log no longer holds them. `read` becomes the log as far as taken.
bool FollowAgain(AppState& s, const std::u16string& path, const JournalStep& step,
                 std::unique_ptr<LogFollower>& follower, FileIdentity& read) {
  if (!follower || follower->OpenedAt() != step.from) {
    const std::optional<FileIdentity> opened = IdentityAtSize(path, step.from);
    follower = std::make_unique<LogFollower>();
    if (!opened || follower->Open(ToFsPath(path), *opened, PageStoreOf(s).Encoding(),
                                  PageStoreOf(s).ByteOrderMark()) != 0) {
      return false;
    }
  }
  if (follower->Check(s, true, step.to) != FollowStop::None || follower->TakenEnd() != step.to)
    return false;
  read = follower->Identity();
  read.size = step.to;
  NoteFollowed(s, step.from, step.to);
  return true;
}

// Cuts the saved file's `bytes` into the base's pages.
bool CutBase(AppState& s, const JournalBase& base, const std::string& bytes) {
  PageStoreOf(s).SetEncoding(base.encoding, base.byteOrderMark);
  s.currentNet = base.net;
  size_t at = base.byteOrderMark ? kUtf8Bom.size() : 0;
  if (base.byteOrderMark && !bytes.starts_with(kUtf8Bom)) return false;
  int16_t q = 0;
  for (const JournalSavedPage& page : base.pages) {
    const auto size = static_cast<size_t>(page.bytes);
    if (size > bytes.size() - at) return false;
    LoadBuffer(s, bytes.substr(at, size), page.headerLength, page.clip);
    at += size;
    if (CommitPage(s, q) != 0) return false;
  }
  s.articleBytes.valid = false;
  return true;
}

// Applies one step through the procedure that made it; false when it does not fit the document
// as it stands, and the replay stops there.
bool Apply(AppState& s, const JournalStep& step) {
  int16_t position = step.position;
  const bool onPage = s.pageCount > 0 && position >= 0 && position <= s.lastPage;
  switch (step.op) {
    case JournalOp::Store:
      if (!onPage) return false;
      LoadBuffer(s, step.bytes, step.headerLength, step.clip);
      return StorePage(s, position) == 0;
    case JournalOp::Commit:
      if (s.pageCount > 0 && (position < -1 || position > s.lastPage)) return false;
      LoadBuffer(s, step.bytes, step.headerLength, step.clip);
      return CommitPage(s, position) == 0;
    case JournalOp::Remove:
      return onPage && RemovePage(s, position) == 0;
    case JournalOp::Clip:
      if (!onPage) return false;
      FetchKnownPage(s, position);
      s.clipFlag = step.clip;
      return StoreClipFlag(s, position) == 0;
    default:
      return false;
  }
}

// The box's text that no page operation followed, on the page at `position`; none at -1.
struct LastBox {
  int16_t position = -1;
  std::u16string text;
  bool Held() const { return position >= 0; }
  void Take(const JournalStep& step) {
    position = step.position;
    text = step.box;
  }
  void Clear() { position = -1; }
};

// Replays the steps as far as they fit; the box's last text that no page operation followed
// goes to `box`, and the page last worked on to `page`. Following is replayed on the base's log,
// and `read` becomes that log as far as the replay took it.
void Replay(AppState& s, const JournalContents& contents, LastBox& box, int16_t& page,
            std::optional<FileIdentity>& read) {
  std::unique_ptr<LogFollower> follower;
  bool changed = false;
  for (const JournalStep& step : contents.steps) {
    if (step.op == JournalOp::Box) {
      box.Take(step);
      continue;
    }
    if (step.op == JournalOp::Follow) {
      // A changed document keeps its encoding when the log first shows one, as it did then.
      if (changed) s.docState = DocState::Changed;
      FileIdentity taken;
      if (!read || !FollowAgain(s, contents.base->path, step, follower, taken)) break;
      read = taken;
      continue;
    }
    if (!Apply(s, step)) break;
    changed = true;
    box.Clear();
    page = step.op == JournalOp::Commit ? static_cast<int16_t>(step.position + 1) : step.position;
  }
  s.articleBytes.valid = false;
}

// The journal's page texts and the box's text, each as a page of a new document.
void CollectTexts(AppState& s, const JournalContents& contents) {
  int16_t q = 0;
  LastBox box;
  for (const JournalStep& step : contents.steps) {
    if (step.op == JournalOp::Box) {
      box.Take(step);
    } else if (step.op == JournalOp::Store || step.op == JournalOp::Commit) {
      box.Clear();
      LoadBuffer(s, step.bytes, step.headerLength, ClipMark::None);
      q = s.lastPage;
      if (CommitPage(s, q) != 0) break;
    }
  }
  s.articleBytes.valid = false;
  if (box.Held()) {
    s.articleText = box.text;
    s.headerLength = 0;
    s.clipFlag = ClipMark::None;
    q = s.lastPage;
    static_cast<void>(CommitPage(s, q));  // at 5000 pages the box's text stays out
  }
}

// Counts the clipped pages again, as the replayed marks leave them.
void CountClips(AppState& s) {
  s.clipCount = 0;
  for (int16_t p = 0; p <= s.lastPage; ++p) {
    if (StoredClipFlag(s, p) != ClipMark::None) ++s.clipCount;
  }
}

// Shows the rebuilt document changed, at `page`, with `box` back in the box in edit mode.
void ShowRebuilt(AppState& s, std::u16string_view path, int16_t page, const LastBox& box) {
  CountClips(s);
  s.frmArticle.Article.Enabled = true;
  s.currentPage = std::clamp<int16_t>(page, 0, std::max<int16_t>(s.lastPage, 0));
  if (box.Held() && s.pageCount > 0) s.currentPage = std::min(box.position, s.lastPage);
  static_cast<void>(ShowPage(s, s.currentPage));  // a page of the document
  if (box.Held() && s.pageCount > 0) {
    s.editEnabled = -1;
    s.frmArticle.Article.Locked = false;
    s.frmArticle.Article.SetText(box.text);
  }
  SplitPath(s, path);
  s.docDir = s.splitDir;
  s.docName = s.splitName;
  s.docState = DocState::Changed;
  UpdateCaption(s);
  UpdatePageInfo(s);
}

// Writes and syncs what this run's journal holds of the rebuilt document; 0 when all of it is on
// the disk, else the error of the sync or the one that stopped the journal before it.
[[nodiscard]] int SyncRebuilt(AppState& s) {
  Journal& journal = PageStoreOf(s).journal();
  const int error = journal.Sync();
  return error != 0 ? error : journal.Error();
}

}  // namespace

std::vector<WaitingJournal> WaitingJournals(std::u16string_view folder, bool own) {
  std::vector<WaitingJournal> found;
  // A folder that is not there holds no journal, and is not made for looking.
  std::error_code missing;
  if (folder.empty() || !std::filesystem::is_directory(ToFsPath(folder), missing)) return found;
  FileHandle dir;
  if (OpenPageFolder(folder, own, dir).Failed()) return found;
  DIR* list = ListFolder(dir.Get());
  if (list == nullptr) return found;
  const uid_t user = geteuid();
  while (const dirent* entry = readdir(list)) {
    const std::string name = entry->d_name;
    if (!name.ends_with(".journal")) continue;
    WaitingJournal journal;
    journal.lock = FileHandle(
        openat(dir.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!journal.lock.IsOpen() || fstat(journal.lock.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != user || flock(journal.lock.Get(), LOCK_EX | LOCK_NB) != 0) {
      continue;  // another user's, no file, or its run still lives
    }
    journal.path = std::u16string(folder) + FromFsBytes(name);
    journal.modifiedNs = IdentityOf(st).modifiedNs;
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    if (ReadAllAt(journal.lock.Get(), bytes.data(), bytes.size(), 0).Failed()) continue;
    journal.contents = ParseJournal(bytes);
    const JournalContents& c = journal.contents;
    bool done = c.steps.empty();
    // Its last save was put in place: the file holds what the journal would rebuild.
    if (c.saved && !done)
      done = BeginsWith(c.saved->path, c.saved->size, c.saved->digest, true, nullptr);
    if (done) {
      RemoveWaitingJournal(journal);
      continue;
    }
    found.push_back(std::move(journal));
  }
  closedir(list);
  std::sort(found.begin(), found.end(), [](const WaitingJournal& a, const WaitingJournal& b) {
    return a.modifiedNs > b.modifiedNs;
  });
  return found;
}

void RemoveWaitingJournal(WaitingJournal& journal) {
  if (journal.lock.IsOpen())
    static_cast<void>(RemovePageFileName(journal.path, journal.lock.Get()));
  static_cast<void>(journal.lock.Close());
}

Rebuild RebuildDocument(AppState& s, const JournalContents& contents) {
  CloseDocument(s);
  const JournalBase& base = *contents.base;
  LastBox box;
  int16_t page = 0;
  bool built = false;
  std::optional<FileIdentity> read;
  if (base.path.empty()) {
    PageStoreOf(s).SetEncoding(base.encoding, base.byteOrderMark);
    s.currentNet = base.net;
    built = true;
  } else if (base.pages.empty()) {
    FileIdentity paged;
    built = BeginsAsJournalled(base, nullptr) &&
            (Followed(contents) ? PageBasePrefix(s, base, paged) : PageBase(s, base, paged));
    if (built) read = paged;
  } else {
    std::string bytes;
    built = BeginsAsJournalled(base, &bytes) && CutBase(s, base, bytes);
    if (built) read = IdentityAt(ToFsPath(base.path));
  }
  if (built) {
    BeginJournal(s, base);
    Replay(s, contents, box, page, read);
    ShowRebuilt(s, base.path, page, box);
    s.docRead = read;
    return {Rebuilt::Document, SyncRebuilt(s)};  // the writer's own syncs follow
  }
  s.platform.MessageBox(base.path +
                            u"\nは見つからないか、前回の編集の後で変更されています。\n"
                            u"保存されなかった編集を新しい文書として開きます。",
                        Buttons::Ok, Icon::Exclamation, u"bexTU");
  CloseDocument(s);
  PageStoreOf(s).SetEncoding(base.encoding, base.byteOrderMark);
  s.currentNet = base.net;
  JournalBase fresh = base;
  fresh.path.clear();
  fresh.size = 0;
  fresh.digest = 0;
  fresh.pageCount = 0;
  fresh.pages.clear();
  BeginJournal(s, fresh);
  CollectTexts(s, contents);
  std::u16string folder = base.path.substr(0, base.path.rfind(kFolderSeparator) + 1);
  ShowRebuilt(s, folder, 0, LastBox{});
  return {Rebuilt::Texts, SyncRebuilt(s)};  // the writer's own syncs follow
}

}  // namespace bextu

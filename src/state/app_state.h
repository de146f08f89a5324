// AppState: the one state record of the running program, with the forms and the platform.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_identity.h"
#include "platform/platform.h"
#include "state/codes.h"
#include "state/frm_article.h"
#include "state/page_table.h"

namespace bextu {

class FrmTitle;
class FrmReadLog;
class FrmFind;
class LogFollower;

// The follower of a growing log (paging/log_follow.h), which this layer knows only by name.
using LogFollowerHolder = std::unique_ptr<LogFollower, void (*)(LogFollower*)>;

// Deletes a form that AppState holds. The deleting code is made where the form is: a form moved
// in from std::make_unique brings it, so that this layer needs no part of a form declared above.
class FormDeleter {
 public:
  FormDeleter() = default;
  // Implicit, so that a form made by std::make_unique can be moved into its member.
  template <typename F>
  FormDeleter(std::default_delete<F>) noexcept
      : destroy_([](void* form) { delete static_cast<F*>(form); }) {}
  void operator()(void* form) const { destroy_(form); }

 private:
  void (*destroy_)(void*) = nullptr;
};

// The environment settings kept in the settings file.
struct Settings {
  int16_t windowWidth = 0;   // twips
  int16_t windowHeight = 0;  // twips
  int16_t windowTop = 0;     // twips, key windowPosX
  int16_t windowLeft = 0;    // twips, key windowPosY
  std::u16string logFilePattern;
  std::u16string defaultLogDir;
  int16_t logBackUp = 0;  // flag
  int16_t defaultNet = 0;
  std::u16string defaultNetName;  // as last read from the file
  std::u16string logFontName;
  float logFontSize = 0;
  int16_t defaultEditMode = 0;  // flag
  int16_t tempEnv = 0;          // flag
  int16_t newWindowSize = 0;    // flag
  std::u16string quoteMark;
};

constexpr int kNetCount = 5;
constexpr int kSeparatorCount = 5;

// The five nets; an entry with an empty name is a free slot.
struct NetTable {
  std::array<std::u16string, kNetCount> netName;
  std::array<std::u16string, kNetCount> logFilePrefix;
  // separator[k][n]: pattern k of net n.
  std::array<std::array<std::u16string, kNetCount>, kSeparatorCount> separator;

  bool operator==(const NetTable&) const = default;
};

struct AppState {
  explicit AppState(Platform& platform);
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  Platform& platform;

  // The forms that outlive one opening: the main window for the whole run, the splash until it
  // closes itself, the find dialog from the first search on (hidden between uses). A dialog that
  // lives for one opening is on its opener's stack; only the paging dialog is held here as well,
  // because the pager writes the page count on it while it reads.
  FrmArticle frmArticle;
  std::unique_ptr<FrmTitle, FormDeleter> frmTitle;
  std::unique_ptr<FrmFind, FormDeleter> frmFind;
  std::unique_ptr<FrmReadLog, FormDeleter> frmReadLog;

  // Start-up and the document.
  std::u16string iniPath;
  std::u16string helpFile;
  // tempDir is the user's own folder for page files, not the program's: made when missing and
  // used only while it is the user's and no link. In a shared temp folder (tempDirShared) anyone
  // may take its name first; a page file then goes to a fresh private folder beside it.
  bool tempDirOwn = false;
  bool tempDirShared = false;
  std::u16string tempDir;  // ends in the folder separator
  std::u16string docDir;   // ends in the folder separator, or empty
  std::u16string docName;
  // The document's file as the document last read or saved it: a save over it asks first when
  // it is no longer so. None for a document that holds no file's contents as read.
  std::optional<FileIdentity> docRead;
  // Whether the bytes of the document's file were all ASCII as its read found them, with the
  // file's state then: following a log that is ASCII so far learns its encoding from the first
  // bytes that are not, and needs no look at those read while docRead is still that state.
  std::optional<std::pair<FileIdentity, bool>> docReadAscii;
  // Whether the journals of runs that died were offered yet: once, before the first paging.
  bool journalsOffered = false;
  std::u16string pendingDir;
  std::u16string pendingName;
  std::u16string splitDir;
  std::u16string splitName;
  DocState docState = DocState::None;

  Settings settings;
  NetTable nets;
  int16_t currentNet = 0;
  // The settings and nets as this run last read or wrote the settings file: a value that differs
  // from them at exit is this run's own change, and every other value is kept as the file then
  // holds it, another run's change included.
  Settings storedSettings;
  NetTable storedNets;

  // The environment dialog's working copy of the net table, and the net that the net
  // definitions dialog shows first.
  NetTable envNets;
  int16_t selectedNet = 0;

  // The page buffer.
  ClipMark clipFlag = ClipMark::None;
  int16_t headerLength = 0;  // bytes
  std::u16string articleText;
  std::u16string headerText;
  PageBufferBytes articleBytes;

  // The page table.
  std::array<int16_t, kMaxPages> pageOrder{};
  int16_t lastPage = -1;
  int16_t pageCount = 0;
  int16_t clipCount = 0;

  // The page store: the page file, the cache and the records' bookkeeping.
  PageStoreHolder store{nullptr, nullptr};

  // While the document follows its log as it grows: what was read of the log and is to come.
  LogFollowerHolder follower{nullptr, nullptr};
  // Set by the command line's --follow: the log paged at start-up is followed once it is in.
  bool followAtStart = false;

  // The pager.
  int16_t headerLinesLeft = 0;
  int16_t lineCount = 0;
  int16_t pagingCancel = 0;  // flag

  // The view.
  int16_t currentPage = 0;
  DisplayMode displayMode = DisplayMode::Article;
  int16_t headerViewTop = -1;
  std::array<int32_t, 10> headerEntryStart{};
  int16_t headerEntryCount = 0;  // entries of the last header-list build that are valid
  ClipMark shownClip = ClipMark::None;
  // The article box's revision when the program last put the current page's text there: a box
  // still at it holds its page.
  uint64_t shownRevision = 0;
  PendingChange clipChanged = PendingChange::None;

  // Editing.
  int16_t editEnabled = 0;  // flag
  PendingChange pageEdited = PendingChange::None;

  // Search.
  std::u16string findText;
  FindMode findMode = FindMode{};  // 0 until start-up sets the built-in scope
  int16_t findClip = 0;            // flag
  int16_t findRegex = 0;           // flag: findText is a regular expression

  // Printing.
  int16_t lineTab = 0;      // print column at which every printed line starts
  int16_t pageBreak = 0;    // flag: a new sheet after every printed page
  int16_t printCancel = 0;  // flag: the user asked the print job to stop
};

// The folder separator of this system, which ends every folder the program keeps.
constexpr char16_t kFolderSeparator = u'/';

}  // namespace bextu

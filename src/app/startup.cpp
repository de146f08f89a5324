#include "app/startup.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "files/split_path.h"
#include "paging/document.h"
#include "paging/document_journal.h"
#include "paging/page_file.h"
#include "platform/text.h"
#include "settings/settings_file.h"
#include "state/app_state.h"

namespace bextu {
namespace {

std::u16string WithSeparator(std::u16string folder) {
  if (folder.empty() || folder.back() != kFolderSeparator) folder.push_back(kFolderSeparator);
  return folder;
}

std::u16string TrimBlanks(std::u16string_view text) {
  size_t b = text.find_first_not_of(u' ');
  if (b == std::u16string_view::npos) return {};
  size_t e = text.find_last_not_of(u' ');
  return std::u16string(text.substr(b, e - b + 1));
}

// The folder of an installed copy's data, share/bexTU/ beside its bin/ folder, when the help file
// is there; empty for a copy run from the folder it was built or unpacked in.
std::u16string InstalledDataFolder(const std::u16string& programFolder) {
  const std::filesystem::path bin = ToFsPath(programFolder).parent_path();
  if (bin.filename() != "bin") return {};
  const std::filesystem::path data = bin.parent_path() / "share" / "bexTU";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(data / "bexTU.Hlp", ec)) return {};
  return WithSeparator(FromFsPath(data));
}

// A folder named by an XDG variable, blanks removed; empty when unset or not absolute.
std::u16string XdgFolder(AppState& s, std::u16string_view name) {
  std::u16string folder = TrimBlanks(s.platform.Environment(name).value_or(u""));
  return !folder.empty() && folder.front() == kFolderSeparator ? folder : std::u16string();
}

// The bexTU folder inside the base folder the XDG variable `name` names, else inside
// `homeDefault` in the home folder; empty without either.
std::u16string UserFolder(AppState& s, std::u16string_view name, std::u16string_view homeDefault) {
  std::u16string base = XdgFolder(s, name);
  if (base.empty()) {
    const std::u16string home = s.platform.Environment(u"HOME").value_or(u"");
    if (home.empty()) return {};
    base = WithSeparator(home) + std::u16string(homeDefault);
  }
  return WithSeparator(base) + u"bexTU/";
}

// The folder for the settings file: the program's own folder when it is used, else the user's
// configuration folder.
std::u16string SettingsFolder(AppState& s, const std::u16string& programFolder, bool ownFolder) {
  if (ownFolder) return programFolder;
  std::u16string folder = UserFolder(s, u"XDG_CONFIG_HOME", u".config");
  if (folder.empty()) return programFolder;
  std::error_code ec;
  std::filesystem::create_directories(ToFsPath(folder), ec);
  return folder;
}

// The folder for page files when the program's own folder is not used: the user's cache folder,
// on disk, since a page file is about three times its log and the runtime folder is memory;
// empty without a cache folder or a home.
std::u16string CacheFolder(AppState& s) {
  return UserFolder(s, u"XDG_CACHE_HOME", u".cache");
}

// The journal folder of an installed copy: $XDG_STATE_HOME/bexTU/, else ~/.local/state/bexTU/;
// empty without either.
std::u16string StateFolder(AppState& s) {
  return UserFolder(s, u"XDG_STATE_HOME", u".local/state");
}

// The page-file folder named by the environment: temp, then TEMP, then TMPDIR.
std::u16string TempFromEnvironment(AppState& s) {
  for (const char16_t* name : {u"temp", u"TEMP", u"TMPDIR"}) {
    std::u16string value = TrimBlanks(s.platform.Environment(name).value_or(u""));
    if (!value.empty()) return value;
  }
  return {};
}

}  // namespace

void SetDefaultSettings(AppState& s) {
  Settings& t = s.settings;
  t.windowWidth = 8000;
  t.windowHeight = 6800;
  t.logFilePattern = u"*.log";
  t.defaultLogDir.clear();
  t.defaultNet = 0;
  s.currentNet = 0;
  s.nets.netName[0] = u"UNIX-MAIL";
  s.nets.separator[0][0] = u"From ";
  for (auto& prefix : s.nets.logFilePrefix) prefix.clear();
  s.findMode = FindMode::Whole;
  s.findClip = 0;
  t.logBackUp = -1;
  t.logFontName = u"Terminal";
  t.logFontSize = 13.5f;
  t.defaultEditMode = 0;
  t.tempEnv = 0;
  t.newWindowSize = 0;
}

void InitProgram(AppState& s) {
  SetDefaultSettings(s);
  std::u16string programFolder = WithSeparator(s.platform.ProgramFolder());
  const std::u16string dataFolder = InstalledDataFolder(programFolder);
  // A copy run where it was built or unpacked keeps its files beside it while it may write there.
  const bool ownFolder = dataFolder.empty() && s.platform.CanWriteFolder(programFolder);
  std::u16string settingsFolder = SettingsFolder(s, programFolder, ownFolder);
  s.iniPath = settingsFolder + u"bexTU.ini";
  s.helpFile = (dataFolder.empty() ? programFolder : dataFolder) + u"bexTU.Hlp";
  std::error_code ec;
  if (!std::filesystem::exists(ToFsPath(s.iniPath), ec)) WriteSettingsFile(s, s.iniPath);
  ReadSettingsFile(s, s.iniPath);
  CloseDocument(s);

  std::u16string arg = s.platform.CommandLine();
  // "--follow LOG" pages LOG and follows it; a switch only when the whole text names no file.
  constexpr std::u16string_view kFollow = u"--follow ";
  s.followAtStart = false;
  if (arg.starts_with(kFollow) && !std::filesystem::exists(ToFsPath(arg), ec)) {
    arg.erase(0, kFollow.size());
    s.followAtStart = true;
  }
  if (!arg.empty() && std::filesystem::is_regular_file(ToFsPath(arg), ec)) {
    // A name without a folder is taken in the current folder, so that it can be paged.
    std::filesystem::path full = std::filesystem::absolute(ToFsPath(arg), ec);
    SplitPath(s, ec ? arg : FromFsPath(full));
    s.docDir = s.splitDir;
    s.docName = s.splitName;
    s.pendingDir = s.docDir;
    s.pendingName = s.docName;
  } else if (!arg.empty()) {
    // The window ignores it, as designed; a user who started the program from a shell learns why.
    s.platform.ConsoleNotice(u"bextu: " + arg + u": no such log file; starting without it");
    s.followAtStart = false;
  }

  // In a temp folder that other users share page files live in a folder of the user's own, so
  // that nobody else's files there can take their names.
  s.tempDir.clear();
  if (s.settings.tempEnv == -1) {
    const std::u16string temp = TempFromEnvironment(s);
    if (!temp.empty()) s.tempDir = WithSeparator(temp) + OwnPageFolderName();
  }
  s.tempDirShared = !s.tempDir.empty();
  if (s.tempDir.empty() && !ownFolder) s.tempDir = CacheFolder(s);
  s.tempDirOwn = !s.tempDir.empty();
  if (s.tempDir.empty()) s.tempDir = settingsFolder;
  s.tempDir = WithSeparator(s.tempDir);

  // Unsaved changes must outlive a crash, a kill or a logout: they are the user's state, kept on
  // a local disk rather than in the runtime folder, which a logout empties.
  const std::u16string state = ownFolder ? std::u16string() : StateFolder(s);
  SetJournalFolder(s, state.empty() ? settingsFolder : state, !state.empty());
}

}  // namespace bextu

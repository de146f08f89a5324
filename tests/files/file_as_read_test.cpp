#include "files/file_as_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "files/file_commands.h"
#include "files/quit_program.h"
#include "files/split_path.h"
#include "paging/document.h"
#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/menu_entries.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kChangedReplace =
    u"は読み込んだ後に変更されています。上書きしますか？";
constexpr std::u16string_view kChangedAppend =
    u"は読み込んだ後に変更されています。追加保存しますか？";

// One window of the program: its own platform, page file and document.
struct Window {
  Window() : s(platform) {
    SetDefaultSettings(s);
    CloseDocument(s);
    s.tempDir = temp.folder();
    s.editEnabled = -1;
  }
  ~Window() { ResetPageStore(s); }

  // Opens the log at `path` as the Open command does.
  void Open(const std::u16string& path) {
    SplitPath(s, path);
    ASSERT_EQ(PageLogFile(s, s.splitDir, s.splitName), 0);
    s.docDir = s.splitDir;
    s.docName = s.splitName;
    s.docState = DocState::Loaded;
  }
  // The user types `line` in front of the shown article.
  void Type(std::u16string_view line) {
    TextBox& article = s.frmArticle.Article;
    article.UserEdit(std::u16string(line) + u"\r\n" + article.Text(), 0, 0);
  }
  // Runs the File menu's entry `index`, its dialog answering `chosen`.
  void Run(int16_t index, const std::u16string& chosen) {
    platform.fileDialogResults.push_back(chosen);
    RunFileCommand(s, index);
  }
  // Overwrite save under the document's own name.
  void Save() { Run(FileEntry::Save, s.docDir + s.docName); }

  FakePlatform platform;
  TempDir temp;
  AppState s;
};

class FileAsReadTest : public ::testing::Test {
 protected:
  std::u16string Log(std::string_view bytes) { return logs.Write("a.log", bytes); }
  std::string Bytes(std::string_view name) const {
    const fs::path path = logs.path() / name;
    return fs::is_regular_file(path) ? ReadFileBytes(path) : std::string();
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(logs.path())) names.insert(e.path().filename());
    return names;
  }
  void ExpectAsked(const Window& w, std::u16string_view text) {
    ASSERT_EQ(w.platform.messages.size(), 1u);
    const ShownMessage& m = w.platform.messages[0];
    EXPECT_EQ(m.text, logs.folder() + u"a.log" + std::u16string(text));
    EXPECT_EQ(m.buttons, Buttons::OkCancel);
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(m.title, u"bexTU");
  }

  static constexpr std::string_view kLog = "From 1\r\nbody 1\r\nFrom 2\r\nbody 2\r\n";

  TempDir logs;
};

// Two windows on one log: the second save learns that the first changed the file, and its Cancel
// leaves the first save and its backup as they were; after an OK the saving window holds the file
// it wrote, and only the other window is asked next.
TEST_F(FileAsReadTest, TheSecondWindowsSaveAsksBeforeItReplacesTheFirstsSave) {
  const std::u16string path = Log(kLog);
  Window a;
  Window b;
  a.Open(path);
  b.Open(path);

  a.Type(u"AAA");
  a.Save();
  EXPECT_TRUE(a.platform.messages.empty());
  const std::string saved = "AAA\r\n" + std::string(kLog);
  ASSERT_EQ(Bytes("a.log"), saved);

  b.Type(u"BBB");
  b.platform.answers.push_back(Answer::Cancel);
  b.Save();
  ExpectAsked(b, kChangedReplace);
  EXPECT_EQ(Bytes("a.log"), saved);
  EXPECT_EQ(Bytes("a.BAK"), kLog);
  EXPECT_EQ(Names(), (std::set<std::string>{"a.log", "a.BAK"}));
  EXPECT_EQ(b.s.docState, DocState::Changed);

  b.platform.messages.clear();
  b.Save();
  ExpectAsked(b, kChangedReplace);
  EXPECT_EQ(Bytes("a.log"), "BBB\r\n" + std::string(kLog));
  EXPECT_EQ(Bytes("a.BAK"), saved);
  EXPECT_EQ(b.s.docState, DocState::Loaded);

  // The file B wrote is B's as read: its next save asks nothing; A's next save asks.
  b.platform.messages.clear();
  b.Type(u"BB2");
  b.Save();
  EXPECT_TRUE(b.platform.messages.empty());
  EXPECT_EQ(Bytes("a.log"), "BB2\r\nBBB\r\n" + std::string(kLog));
  a.Type(u"AA2");
  a.platform.answers.push_back(Answer::Cancel);
  a.Save();
  ExpectAsked(a, kChangedReplace);
  EXPECT_EQ(Bytes("a.log"), "BB2\r\nBBB\r\n" + std::string(kLog));
}

struct ChangeCase {
  const char* name;
  std::function<void(const fs::path&)> change;  // what another program does to the log
  bool asked;
};

// What another program may do to the log after it was read, and whether the save asks: any change
// of the file or of its size or times asks, and its Cancel writes nothing; a log that is gone
// holds nothing to lose.
TEST_F(FileAsReadTest, ASaveAsksWhenTheFileIsNoLongerTheOneRead) {
  const auto append = [](const fs::path& p) {
    std::ofstream(p, std::ios::binary | std::ios::app) << "From 3\r\nbody 3\r\n";
  };
  const auto replace = [](const fs::path& p) {
    const fs::path other = p.parent_path() / "other";
    fs::copy_file(p, other);
    fs::rename(other, p);
  };
  const auto touch = [](const fs::path& p) {
    const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  };
  const ChangeCase cases[] = {
      {"left alone", [](const fs::path&) {}, false},
      {"appended to", append, true},
      {"replaced by a copy of itself", replace, true},
      {"given other times", touch, true},
      {"removed", [](const fs::path& p) { fs::remove(p); }, false},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Log(kLog);
    fs::remove(logs.path() / "a.BAK");
    Window w;
    w.Open(path);
    w.Type(u"mine");
    c.change(ToFsPath(path));
    const std::string before = Bytes("a.log");
    w.platform.answers.push_back(Answer::Cancel);
    w.Save();
    if (c.asked) {
      ExpectAsked(w, kChangedReplace);
      EXPECT_EQ(Bytes("a.log"), before);
      EXPECT_FALSE(fs::exists(logs.path() / "a.BAK"));
      EXPECT_EQ(w.s.docState, DocState::Changed);
    } else {
      EXPECT_TRUE(w.platform.messages.empty());
      EXPECT_EQ(Bytes("a.log"), "mine\r\n" + std::string(kLog));
      EXPECT_EQ(w.s.docState, DocState::Loaded);
    }
  }
}

// Save as asks too when it names the document's file, under its own name or another name of it;
// a save to another file asks nothing, and the file saved as is the document's as read.
TEST_F(FileAsReadTest, SaveAsAsksOnlyForTheDocumentsOwnFile) {
  const std::u16string path = Log(kLog);
  fs::create_hard_link(logs.path() / "a.log", logs.path() / "link.log");
  Window w;
  w.Open(path);
  w.Type(u"mine");
  std::ofstream(logs.path() / "a.log", std::ios::binary | std::ios::app) << "From 3\r\n";
  const std::string changed = Bytes("a.log");

  for (const char* name : {"a.log", "link.log"}) {
    SCOPED_TRACE(name);
    w.platform.messages.clear();
    w.platform.answers.push_back(Answer::Cancel);
    w.Run(FileEntry::SaveAs, logs.folder() + Utf8ToU16(name));
    ASSERT_EQ(w.platform.messages.size(), 1u);
    EXPECT_EQ(w.platform.messages[0].text,
              logs.folder() + Utf8ToU16(name) + std::u16string(kChangedReplace));
    EXPECT_EQ(Bytes(name), changed);
  }

  w.platform.messages.clear();
  w.Run(FileEntry::SaveAs, logs.folder() + u"b.log");
  EXPECT_TRUE(w.platform.messages.empty());
  EXPECT_EQ(w.s.docName, u"b.log");
  w.Type(u"more");
  w.Save();
  EXPECT_TRUE(w.platform.messages.empty());
  EXPECT_EQ(Bytes("b.log"), "more\r\nmine\r\n" + std::string(kLog));
  EXPECT_EQ(Bytes("a.log"), changed);
}

// Appending the clipped pages to the open log asks when the log changed since it was read; its
// Cancel leaves the log as the other program left it. An append to another file asks nothing.
TEST_F(FileAsReadTest, AnAppendToTheOpenLogAsksWhenItChanged) {
  const std::u16string path = Log(kLog);
  logs.Write("other.log", "");
  Window w;
  w.Open(path);
  int16_t p = 1;
  ASSERT_EQ(FetchPage(w.s, p), 0);
  w.s.clipFlag = ClipMark::Clipped;
  w.s.clipCount = 1;
  ASSERT_EQ(StorePage(w.s, p), 0);

  w.Run(FileEntry::SaveClipped, logs.folder() + u"other.log");
  EXPECT_TRUE(w.platform.messages.empty());
  EXPECT_EQ(Bytes("other.log"), "From 2\r\nbody 2\r\n");

  std::ofstream(logs.path() / "a.log", std::ios::binary | std::ios::app) << "From 3\r\n";
  const std::string changed = Bytes("a.log");
  w.platform.answers.push_back(Answer::Cancel);
  w.Run(FileEntry::SaveClipped, path);
  ExpectAsked(w, kChangedAppend);
  EXPECT_EQ(Bytes("a.log"), changed);

  w.platform.messages.clear();
  w.Run(FileEntry::SaveClipped, path);
  ExpectAsked(w, kChangedAppend);
  EXPECT_EQ(Bytes("a.log"), changed + "From 2\r\nbody 2\r\n");
}

// The exit's save asks as well; its Cancel keeps the window open with the edits, the log and the
// settings as they were.
TEST_F(FileAsReadTest, TheExitsSaveAsksAndItsCancelKeepsTheWindowOpen) {
  const std::u16string path = Log(kLog);
  Window w;
  w.platform.programFolder = logs.folder();
  InitProgram(w.s);
  w.s.editEnabled = -1;
  w.Open(path);
  w.Type(u"mine");
  std::ofstream(logs.path() / "a.log", std::ios::binary | std::ios::app) << "From 3\r\n";
  const std::string changed = Bytes("a.log");
  const std::string ini = Bytes("bexTU.ini");
  w.s.settings.newWindowSize = -1;
  w.platform.answers = {Answer::Yes, Answer::Cancel};
  ExitProgram(w.s);
  ASSERT_EQ(w.platform.messages.size(), 2u);
  EXPECT_EQ(w.platform.messages[1].text, path + std::u16string(kChangedReplace));
  EXPECT_EQ(w.platform.endCount, 0);
  EXPECT_EQ(w.s.docState, DocState::Changed);
  EXPECT_EQ(Bytes("a.log"), changed);
  EXPECT_FALSE(fs::exists(logs.path() / "a.BAK"));
  EXPECT_EQ(Bytes("bexTU.ini"), ini);
}

}  // namespace
}  // namespace bextu

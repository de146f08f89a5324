#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <optional>
#include <vector>

#include "paging/page_file.h"
#include "paging/page_store.h"
#include "paging_fixture.h"
#include "platform/file_io.h"
#include "platform/processors.h"
#include "support/file_checks.h"
#include "support/file_size_limit.h"
#include "support/one_processor.h"
#include "support/page_records.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

using PageStoreTest = PagingTest;

constexpr std::u16string_view kFailure = u"テンポラリファイルの処理に失敗しました。";

int16_t Int16At(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<unsigned char>(bytes[offset]) |
                              (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

std::u16string PageText(char16_t c, int units) {
  return std::u16string(units, c);
}

// The failure box's text for `error` on `path`.
std::u16string FailureText(std::u16string_view path, int error) {
  return std::u16string(path) + std::u16string(kFailure) + DecimalText(error);
}

std::string PageFileName(int i) {
  return "bexTU.$" + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

// Another user, for files that the test gives away when it runs as root.
constexpr uid_t kOtherUser = 4242;

// A file that another running bexTU holds: open and locked through a description of its own,
// which conflicts with the store's lock as another process's would.
class HeldFile {
 public:
  explicit HeldFile(const std::filesystem::path& path)
      : file_(OpenFile(path, O_RDWR | O_CREAT, 0600)) {
    EXPECT_EQ(flock(file_.Get(), LOCK_EX | LOCK_NB), 0) << path;
  }

 private:
  FileHandle file_;
};

// True when another open description of the file at `path` cannot lock it.
bool IsHeld(const std::filesystem::path& path) {
  FileHandle file = OpenFile(path, O_RDONLY);
  return file.IsOpen() && flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

TEST_F(PageStoreTest, RecordHoldsLittleEndianFieldsAndBlankFilledText) {
  int16_t position = 0;
  std::u16string first = u"From あ\r\n本文\r\n";
  ASSERT_EQ(Commit(position, first, ClipMark::Clipped, 18), 0);
  ASSERT_EQ(Commit(position, u"x\r\n", static_cast<ClipMark>(-1), 0), 0);
  ASSERT_EQ(PageStoreOf(s).file().TempOpen(), kPageFileOpen);
  std::string file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  ASSERT_GE(file.size(), 2u * kRecordSize);

  std::string record = file.substr(0, kRecordSize);
  EXPECT_EQ(Int16At(record, 0), 1);
  EXPECT_EQ(Int16At(record, 2), 18);
  EXPECT_EQ(Int16At(record, 4), ByteLength(first));
  std::string text = EncodeCp932(first);
  EXPECT_EQ(record.substr(6, text.size()), text);
  EXPECT_EQ(record.substr(6 + text.size()), std::string(kRecordTextSize - text.size(), ' '));

  std::string second = file.substr(kRecordSize, kRecordSize);
  EXPECT_EQ(Int16At(second, 0), -1);
  EXPECT_EQ(Int16At(second, 4), 6);
  EXPECT_EQ(second.substr(6, 3), "x\r\n");
}

TEST_F(PageStoreTest, PageFileNameIsTheFirstFreeOne) {
  WriteBytes("bexTU.$00", "taken");
  WriteBytes("bexTU.$01", "taken");
  HeldFile first(dir / "bexTU.$00");
  HeldFile second(dir / "bexTU.$01");
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n"), 0);
  EXPECT_EQ(PageStoreOf(s).file().Path(), s.tempDir + u"bexTU.$02");
  EXPECT_EQ(ReadBytes(dir / "bexTU.$00"), "taken");
  ResetPageStore(s);
  EXPECT_FALSE(std::filesystem::exists(dir / "bexTU.$02"));
  EXPECT_EQ(PageStoreOf(s).file().TempOpen(), 0);
  EXPECT_TRUE(PageStoreOf(s).file().Path().empty());
}

TEST_F(PageStoreTest, ThePageFileIsHeldWhileItIsOpen) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n"), 0);
  ASSERT_EQ(Commit(position, PageText(u'長', 9000)), 0);  // the overflow file too
  const std::filesystem::path file = ToFsPath(PageStoreOf(s).file().Path());
  EXPECT_TRUE(IsHeld(file));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ResetPageStore(s);
  EXPECT_TRUE(PageFiles().empty());
}

// Page files that no running bexTU holds were left by runs that died; the next page file made in
// their folder removes them, but leaves held ones, other users' files and other names alone.
TEST_F(PageStoreTest, PageFilesThatNobodyHoldsAreRemovedWhenANewOneIsMade) {
  for (const char* name : {"bexTU.$00", "bexTU.$01", "bexTU.$02", "bexTU.$07", "bexTU.$99",
                           "bexTU.$100", "bexTU.$5", "bexTU.$9x", "bextu.$08"}) {
    WriteBytes(name, name);
  }
  HeldFile held(dir / "bexTU.$01");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((dir / "bexTU.$02").c_str(), kOtherUser, kOtherUser), 0);
  }
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "bexTU.$03");
  std::filesystem::create_directory(dir / "elsewhere");

  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n"), 0);
  EXPECT_EQ(PageStoreOf(s).file().Path(), s.tempDir + u"bexTU.$00");
  EXPECT_EQ(ReadBytes(dir / "bexTU.$01"), "bexTU.$01");
  EXPECT_EQ(std::filesystem::exists(dir / "bexTU.$02"), root);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "bexTU.$03"));
  EXPECT_FALSE(std::filesystem::exists(dir / "bexTU.$07"));
  EXPECT_FALSE(std::filesystem::exists(dir / "bexTU.$99"));
  for (const char* name : {"bexTU.$100", "bexTU.$5", "bexTU.$9x", "bextu.$08"}) {
    EXPECT_EQ(ReadBytes(dir / name), name);
  }
}

TEST_F(PageStoreTest, APageFileLeftByAKilledRunIsRemovedAndItsNameUsedAgain) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int16_t position = 0;
    if (Commit(position, u"killed run\r\n") != 0) std::_Exit(1);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(PageFiles(), std::vector<std::string>{"bexTU.$00"});

  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"this run\r\n"), 0);
  EXPECT_EQ(PageStoreOf(s).file().Path(), s.tempDir + u"bexTU.$00");
  EXPECT_EQ(PageFiles().size(), 1u);
  EXPECT_EQ(TextAt(0), u"this run\r\n");
}

// On a disk that cannot keep an open file without a name (FAT through FUSE) the long texts' file
// keeps a page file's name, held as the page file is, until the document closes, even in a fresh
// folder that goes with it; one left by a killed run goes when the next page file is made there.
TEST_F(PageStoreTest, LongTextsKeepAHeldNameWhereAnOpenFileCannotLoseIt) {
  const std::u16string longText = PageText(u'長', 9000);
  const InjectedFault hidden([](FileCall call, const std::filesystem::path&, int) {
    return call == FileCall::UnlinkOpen ? EOPNOTSUPP : 0;
  });
  const std::string own = U16ToUtf8(OwnPageFolderName());
  WriteBytes(own, "theirs");  // taken: the pages go to a fresh folder beside it
  s.tempDir = PathOf(own) + kFolderSeparator;
  s.tempDirOwn = true;
  s.tempDirShared = true;
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n"), 0);
  ASSERT_EQ(Commit(position, longText), 0);
  EXPECT_EQ(AllText(), u"a\r\n" + longText);
  const std::filesystem::path fresh = ToFsPath(PageStoreOf(s).file().Folder());
  EXPECT_EQ(PageStoreOf(s).overflow().Path(), PageStoreOf(s).file().Folder() + u"bexTU.$01");
  EXPECT_TRUE(IsHeld(fresh / "bexTU.$00"));
  EXPECT_TRUE(IsHeld(fresh / "bexTU.$01"));
  ResetPageStore(s);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(ReadBytes(dir / own), "theirs");
  std::filesystem::remove(dir / own);

  s.tempDir = temp.folder();
  s.tempDirOwn = false;
  s.tempDirShared = false;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int16_t at = 0;
    if (Commit(at, u"a\r\n") != 0 || Commit(at, longText) != 0) std::_Exit(1);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(PageFiles(), (std::vector<std::string>{"bexTU.$00", "bexTU.$01"}));
  position = 0;
  ASSERT_EQ(Commit(position, u"this run\r\n"), 0);
  EXPECT_EQ(PageFiles(), std::vector<std::string>{"bexTU.$00"});
  EXPECT_EQ(TextAt(0), u"this run\r\n");
}

// The user's own page-file folder is made when missing and must be a folder of the user's that
// is no link; a failure names the folder.
TEST_F(PageStoreTest, AnOwnPageFolderIsMadePrivateAndMustBeTheUsersAndNoLink) {
  std::filesystem::create_directory(dir / "target");
  std::filesystem::create_directory_symlink(dir / "target", dir / "link");
  WriteBytes("file", "");
  std::filesystem::create_directory(dir / "open");
  std::filesystem::permissions(dir / "open", std::filesystem::perms::all);
  std::filesystem::create_directory(dir / "theirs");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((dir / "theirs").c_str(), kOtherUser, kOtherUser), 0);
  }
  struct Case {
    std::string folder;
    int error;  // 0: used
  };
  std::vector<Case> cases = {
      {"new/parent/own", 0}, {"open", 0}, {"link", ELOOP}, {"file", ENOTDIR}};
  if (root) cases.push_back({"theirs", EPERM});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    platform.messages.clear();
    s.tempDir = PathOf(c.folder) + kFolderSeparator;
    s.tempDirOwn = true;
    int16_t position = 0;
    if (c.error == 0) {
      ASSERT_EQ(Commit(position, u"a\r\n"), 0);
      EXPECT_EQ(PageStoreOf(s).file().Path(), s.tempDir + u"bexTU.$00");
      struct stat st {};
      ASSERT_EQ(stat((dir / c.folder).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      ResetPageStore(s);
    } else {
      EXPECT_THROW(Commit(position, u"a\r\n"), ProgramEnd);
      EXPECT_EQ(platform.LastMessage(), FailureText(s.tempDir, c.error));
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "target"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "theirs"));
  struct stat st {};
  ASSERT_EQ(stat((dir / "new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// On a disk that keeps no modes (FAT) the own folder shows the mode the disk mounts with and its
// change is refused in one of three ways: paging goes on there. Any other failure still ends it.
TEST_F(PageStoreTest, AnOwnFolderOnADiskWithoutModesIsUsedAsTheDiskGivesIt) {
  struct Case {
    int refusal;
    int error;  // 0: used
  };
  for (const Case& c : {Case{EPERM, 0}, Case{ENOSYS, 0}, Case{EOPNOTSUPP, 0}, Case{EIO, EIO}}) {
    SCOPED_TRACE(c.refusal);
    platform.messages.clear();
    const std::filesystem::path folder = dir / ("fat" + std::to_string(c.refusal));
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    s.tempDir = PathOf("fat" + std::to_string(c.refusal)) + kFolderSeparator;
    s.tempDirOwn = true;
    std::vector<FileCall> calls;
    const InjectedFault refused([&](FileCall call, const std::filesystem::path& path, int) {
      calls.push_back(call);
      return call == FileCall::Fchmod && path == folder ? c.refusal : 0;
    });
    int16_t position = 0;
    if (c.error == 0) {
      ASSERT_EQ(Commit(position, u"a\r\n"), 0);
      ASSERT_EQ(Commit(position, PageText(u'長', 9000)), 0);
      EXPECT_TRUE(platform.messages.empty()) << U16ToUtf8(platform.LastMessage());
      EXPECT_EQ(AllText(), u"a\r\n" + PageText(u'長', 9000));
      EXPECT_EQ(PageStoreOf(s).file().Path(), s.tempDir + u"bexTU.$00");
      ResetPageStore(s);
      EXPECT_TRUE(std::filesystem::is_empty(folder));
    } else {
      EXPECT_THROW(Commit(position, u"a\r\n"), ProgramEnd);
      EXPECT_EQ(platform.LastMessage(), FailureText(s.tempDir, c.error));
    }
    EXPECT_NE(std::find(calls.begin(), calls.end(), FileCall::Fchmod), calls.end());
  }
}

// In a shared temp folder anyone may take the name of the user's own folder first: a link, a
// file, another user's folder open to all. That is left as it is, and paging goes on in a fresh
// private folder beside it, the long texts' file included, which goes when the document closes.
TEST_F(PageStoreTest, ATakenOwnFolderInASharedTempFolderGivesWayToAFreshOne) {
  const std::string own = U16ToUtf8(OwnPageFolderName());
  std::filesystem::create_directory(dir / "target");
  const bool root = geteuid() == 0;
  enum class Planted { Link, File, TheirOpenFolder, TheirPrivateFolder };
  std::vector<Planted> cases = {Planted::Link, Planted::File};
  if (root) cases.insert(cases.end(), {Planted::TheirOpenFolder, Planted::TheirPrivateFolder});
  for (const Planted planted : cases) {
    SCOPED_TRACE(static_cast<int>(planted));
    const std::filesystem::path taken = dir / own;
    switch (planted) {
      case Planted::Link:
        std::filesystem::create_directory_symlink(dir / "target", taken);
        break;
      case Planted::File:
        WriteBytes(own, "theirs");
        break;
      case Planted::TheirOpenFolder:
      case Planted::TheirPrivateFolder:
        std::filesystem::create_directory(taken);
        ASSERT_EQ(chown(taken.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(chmod(taken.c_str(), planted == Planted::TheirOpenFolder ? 0777 : 0700), 0);
        break;
    }
    s.tempDir = PathOf(own) + kFolderSeparator;
    s.tempDirOwn = true;
    s.tempDirShared = true;
    int16_t position = 0;
    ASSERT_EQ(Commit(position, u"a\r\n"), 0);
    ASSERT_EQ(Commit(position, PageText(u'長', 9000)), 0);
    EXPECT_TRUE(platform.messages.empty()) << U16ToUtf8(platform.LastMessage());
    EXPECT_EQ(AllText(), u"a\r\n" + PageText(u'長', 9000));

    const std::filesystem::path file = ToFsPath(PageStoreOf(s).file().Path());
    const std::filesystem::path fresh = file.parent_path();
    EXPECT_EQ(file.filename(), "bexTU.$00");
    EXPECT_EQ(fresh.parent_path(), dir);
    EXPECT_TRUE(fresh.filename().string().starts_with(own + "-")) << fresh;
    struct stat st {};
    ASSERT_EQ(lstat(fresh.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());

    ResetPageStore(s);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "target"));
    if (planted == Planted::File) {
      EXPECT_EQ(ReadBytes(taken), "theirs");
    }
    if (planted == Planted::TheirOpenFolder || planted == Planted::TheirPrivateFolder) {
      EXPECT_TRUE(std::filesystem::is_empty(taken));
      ASSERT_EQ(lstat(taken.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kOtherUser);
    }
    std::filesystem::remove(taken);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
  }
}

// Without a shared temp folder a refused own folder still ends the program, naming the folder.
TEST_F(PageStoreTest, ARefusedOwnFolderOutsideASharedTempFolderStaysAFailure) {
  WriteBytes("cache", "");
  s.tempDir = PathOf("cache") + kFolderSeparator;
  s.tempDirOwn = true;
  int16_t position = 0;
  EXPECT_THROW(Commit(position, u"a\r\n"), ProgramEnd);
  EXPECT_EQ(platform.LastMessage(), FailureText(s.tempDir, ENOTDIR));
}

TEST_F(PageStoreTest, CommitsAppendAndInsertByRecord) {
  int16_t position = 0;
  for (auto text : {u"p1\r\n", u"p2\r\n", u"p3\r\n"}) ASSERT_EQ(Commit(position, text), 0);
  EXPECT_EQ(position, 2);
  EXPECT_EQ((std::vector<int16_t>{s.pageOrder[0], s.pageOrder[1], s.pageOrder[2]}),
            (std::vector<int16_t>{0, 1, 2}));

  position = 0;
  ASSERT_EQ(Commit(position, u"new\r\n"), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(s.pageCount, 4);
  EXPECT_EQ(s.lastPage, 3);
  EXPECT_EQ((std::vector<int16_t>{s.pageOrder[0], s.pageOrder[1], s.pageOrder[2], s.pageOrder[3]}),
            (std::vector<int16_t>{0, 3, 1, 2}));
  EXPECT_EQ(AllText(), u"p1\r\nnew\r\np2\r\np3\r\n");
}

TEST_F(PageStoreTest, CommitAfterPositionMinusOneInsertsAtTheFront) {
  int16_t position = 0;
  for (auto text : {u"a\r\n", u"b\r\n"}) ASSERT_EQ(Commit(position, text), 0);
  position = -1;
  ASSERT_EQ(Commit(position, u"front\r\n"), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(s.pageOrder[0], 2);
  EXPECT_EQ(AllText(), u"front\r\na\r\nb\r\n");
}

TEST_F(PageStoreTest, RemovedRecordIsHandedOutNext) {
  int16_t position = 0;
  for (auto text : {u"r1\r\n", u"r2\r\n", u"r3\r\n"}) ASSERT_EQ(Commit(position, text), 0);
  position = 0;
  ASSERT_EQ(Commit(position, u"r4\r\n"), 0);  // records 1, 4, 2, 3

  position = 1;
  ASSERT_EQ(RemovePage(s, position), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(s.pageCount, 3);
  EXPECT_EQ((std::vector<int16_t>{s.pageOrder[0], s.pageOrder[1], s.pageOrder[2], s.pageOrder[3]}),
            (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_TRUE(s.articleText.empty());
  EXPECT_EQ(AllText(), u"r1\r\nr2\r\nr3\r\n");

  // The freed record 4 was written empty and is used again by the next commit.
  std::string file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  EXPECT_EQ(Int16At(file, 3 * kRecordSize + 4), 0);
  position = 0;
  ASSERT_EQ(Commit(position, u"again\r\n"), 0);
  EXPECT_EQ(s.pageOrder[1], 3);
  EXPECT_EQ(AllText(), u"r1\r\nagain\r\nr2\r\nr3\r\n");
}

TEST_F(PageStoreTest, RemoveAtTheEndAndOfTheOnlyPage) {
  int16_t position = 0;
  for (auto text : {u"a\r\n", u"b\r\n", u"c\r\n"}) ASSERT_EQ(Commit(position, text), 0);
  position = 2;
  ASSERT_EQ(RemovePage(s, position), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(s.lastPage, 1);

  position = 0;
  ASSERT_EQ(RemovePage(s, position), 0);
  position = 0;
  ASSERT_EQ(RemovePage(s, position), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(s.lastPage, -1);
  EXPECT_EQ(s.pageCount, 0);

  ASSERT_EQ(RemovePage(s, position), 0);  // nothing left: nothing happens
  EXPECT_EQ(s.pageCount, 0);
}

TEST_F(PageStoreTest, RemovingAClippedPageLowersTheClipCount) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n", ClipMark::Clipped), 0);
  ASSERT_EQ(Commit(position, u"b\r\n", ClipMark::None), 0);
  s.clipCount = 1;
  position = 1;
  ASSERT_EQ(RemovePage(s, position), 0);
  EXPECT_EQ(s.clipCount, 1);
  position = 0;
  ASSERT_EQ(RemovePage(s, position), 0);
  EXPECT_EQ(s.clipCount, 0);
}

TEST_F(PageStoreTest, The5001stCommitIsRefused) {
  int16_t position = 0;
  for (int i = 0; i < kMaxPages; ++i) ASSERT_EQ(Commit(position, u"p\r\n"), 0) << i;
  EXPECT_EQ(s.lastPage, 4999);
  EXPECT_EQ(position, 4999);
  position = 10;
  EXPECT_EQ(Commit(position, u"one more\r\n"), -1);
  EXPECT_EQ(s.lastPage, 4999);
  EXPECT_EQ(s.pageCount, 5000);
  EXPECT_EQ(position, 10);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PageStoreTest, FetchOfAnEmptyDocumentTouchesNothing) {
  s.articleText = u"left over";
  s.headerText = u"left over";
  s.clipFlag = ClipMark::Clipped;
  int16_t position = 0;
  EXPECT_EQ(FetchPage(s, position), 0);
  EXPECT_TRUE(s.articleText.empty());
  EXPECT_TRUE(s.headerText.empty());
  EXPECT_EQ(s.clipFlag, ClipMark::None);
  EXPECT_TRUE(PageFiles().empty());
}

// Five pages of distinct records, committed; committing never fills the cache.
class PageCacheTest : public PagingTest {
 protected:
  void SetUp() override {
    int16_t position = 0;
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(Commit(position, u"page " + DecimalText(i) + u"\r\n", ClipMark::None, 0), 0);
    }
    ASSERT_EQ(Tags(), (std::vector<int16_t>{-1, -1, -1, -1}));
  }
  std::vector<int16_t> Tags() {
    const auto& tags = PageStoreOf(s).cache().Records();
    return {tags.begin(), tags.end()};
  }
  void Fetch(int16_t position) { ASSERT_EQ(FetchPage(s, position), 0); }
};

TEST_F(PageCacheTest, FetchesFillEmptyEntriesInOrderThenEvictTheLast) {
  struct Step {
    int16_t position;
    std::vector<int16_t> tags;
    int64_t reads;
  };
  const Step steps[] = {
      {0, {0, -1, -1, -1}, 1}, {1, {0, 1, -1, -1}, 2}, {2, {0, 1, 2, -1}, 3},
      {3, {0, 1, 2, 3}, 4},    {4, {4, 0, 1, 2}, 5},   {1, {1, 4, 0, 2}, 5},
      {1, {1, 4, 0, 2}, 5},    {3, {3, 1, 4, 0}, 6},   {0, {0, 3, 1, 4}, 6},
  };
  int64_t base = PageStoreOf(s).FileReads();
  for (const Step& step : steps) {
    Fetch(step.position);
    EXPECT_EQ(s.articleText, u"page " + DecimalText(step.position) + u"\r\n");
    EXPECT_EQ(Tags(), step.tags) << "after fetching " << step.position;
    EXPECT_EQ(PageStoreOf(s).FileReads() - base, step.reads) << "after fetching " << step.position;
  }
  // Slots never move: the four slot numbers stay a permutation of 0..3.
  std::vector<int16_t> slots(PageStoreOf(s).cache().Slots().begin(),
                             PageStoreOf(s).cache().Slots().end());
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<int16_t>{0, 1, 2, 3}));
}

TEST_F(PageCacheTest, PagesAbove8400BytesAreNotCached) {
  struct Case {
    int16_t position;
    int units;
    int64_t reads;
  };
  for (Case c : {Case{0, 4200, 1}, Case{1, 4201, 2}}) {
    s.articleText = PageText(u'x', c.units);
    int16_t position = c.position;
    ASSERT_EQ(StorePage(s, position), 0);
    int64_t base = PageStoreOf(s).FileReads();
    Fetch(c.position);
    Fetch(c.position);
    EXPECT_EQ(PageStoreOf(s).FileReads() - base, c.reads) << c.units;
    EXPECT_EQ(s.articleText.size(), static_cast<size_t>(c.units));
  }
}

TEST_F(PageCacheTest, StoreRefreshesAHitButNeverAddsAnEntry) {
  Fetch(0);
  Fetch(1);  // tags 0, 1
  s.articleText = u"changed 2\r\n";
  s.clipFlag = ClipMark::Clipped;
  int16_t position = 2;
  ASSERT_EQ(StorePage(s, position), 0);
  EXPECT_EQ(Tags(), (std::vector<int16_t>{0, 1, -1, -1}));
  int64_t base = PageStoreOf(s).FileReads();
  Fetch(2);
  EXPECT_EQ(PageStoreOf(s).FileReads() - base, 1);
  EXPECT_EQ(s.articleText, u"changed 2\r\n");
  EXPECT_EQ(s.clipFlag, ClipMark::Clipped);

  // A store of a cached page refreshes it and moves it to the front.
  s.articleText = u"changed 1\r\n";
  s.clipFlag = ClipMark::None;
  position = 1;
  ASSERT_EQ(StorePage(s, position), 0);
  EXPECT_EQ(Tags(), (std::vector<int16_t>{1, 0, 2, -1}));
  base = PageStoreOf(s).FileReads();
  s.articleText.clear();
  Fetch(1);
  EXPECT_EQ(PageStoreOf(s).FileReads(), base);
  EXPECT_EQ(s.articleText, u"changed 1\r\n");
}

TEST_F(PageCacheTest, AnEmptyFrontEntryHidesTheOthersAndTheNewerCopyWins) {
  for (int16_t p : {0, 1, 2, 3}) Fetch(p);
  ASSERT_EQ(Tags(), (std::vector<int16_t>{0, 1, 2, 3}));
  s.articleText = PageText(u'L', 5000);
  int16_t position = 4;
  ASSERT_EQ(StorePage(s, position), 0);
  Fetch(4);  // too long to cache: entry 3 is evicted and entry 0 left empty
  EXPECT_EQ(Tags(), (std::vector<int16_t>{-1, 0, 1, 2}));

  int64_t base = PageStoreOf(s).FileReads();
  Fetch(1);  // the lookup stops at the empty entry 0 and reads the file
  EXPECT_EQ(PageStoreOf(s).FileReads() - base, 1);
  EXPECT_EQ(Tags(), (std::vector<int16_t>{1, 0, 1, 2}));

  s.articleText = u"newer\r\n";
  position = 1;
  ASSERT_EQ(StorePage(s, position), 0);
  Fetch(0);
  Fetch(1);
  EXPECT_EQ(s.articleText, u"newer\r\n");
}

TEST_F(PageStoreTest, DoubleByteTextsSurviveAStoreAndAFetch) {
  const std::u16string texts[] = {
      PageText(u'漢', 8400),                    // CP932 form exactly 16800 bytes
      u"全角　空白と半角 blank   \r\n",         // trailing blanks are text, not filler
      u"ｶﾅ混じり\r\n" + PageText(u'表', 3000),  // 0x95 0x5C: a trail byte that is "\"
  };
  int16_t position = 0;
  for (const auto& text : texts) ASSERT_EQ(Commit(position, text), 0);
  for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(TextAt(p), texts[p]) << p;
  std::string file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  EXPECT_EQ(Int16At(file, 4), 16800);
  EXPECT_EQ(file.substr(6, kRecordTextSize), EncodeCp932(texts[0]));
}

TEST_F(PageStoreTest, BlanksAtTheEndOfATextAreNotTakenForTheFiller) {
  const std::u16string texts[] = {u"ends in blanks   ", u"   ", u"漢字  ", u"", u"x\r\n "};
  int16_t position = 0;
  for (const auto& text : texts) ASSERT_EQ(Commit(position, text), 0);
  for (int16_t p = 0; p < 5; ++p) EXPECT_EQ(TextAt(p), texts[p]) << p;
}

TEST_F(PageStoreTest, StoreClipFlagChangesTheMarkAlone) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"From a\r\n本文\r\n", ClipMark::None, 10), 0);
  ASSERT_EQ(Commit(position, PageText(u'長', 9000), ClipMark::Clipped, 0),
            0);  // kept after the records
  for (int16_t p : {0, 1}) {
    ASSERT_EQ(FetchPage(s, p), 0);
    s.clipFlag = ClipMark::Found;
    EXPECT_EQ(StoreClipFlag(s, p), 0);
  }
  EXPECT_EQ(StoreClipFlag(s, 2), -1);
  const std::string file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  EXPECT_EQ(Int16At(file, 0), 2);
  EXPECT_EQ(Int16At(file, kRecordSize), 2);
  for (int16_t p : {1, 0}) {
    EXPECT_EQ(FetchPage(s, p), 0);
    EXPECT_EQ(s.clipFlag, ClipMark::Found);
  }
  EXPECT_EQ(s.headerLength, 10);
  EXPECT_EQ(s.articleText, u"From a\r\n本文\r\n");
  EXPECT_EQ(TextAt(1), PageText(u'長', 9000));
}

TEST_F(PageStoreTest, ACharacterOutsideTheCodePageComesBackAsOneQuestionMark) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\U0001F400b\r\n"), 0);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Commit(position, u"other\r\n"), 0);
  for (int16_t p = 1; p <= 4; ++p) TextAt(p);  // the first page leaves the cache
  EXPECT_EQ(TextAt(0), u"a?b\r\n");
}

TEST_F(PageStoreTest, OversizedPagesAreKeptWhole) {
  std::u16string longLine;
  for (int i = 0; i < 20000; ++i) longLine += u"ab日本";
  const std::u16string texts[] = {
      PageText(u'漢', 8401) + u"\r\n",  // CP932 form longer than a record
      PageText(u'a', 16384),            // byte length above 32767
      longLine + u"\r\n",               // a 100 KB line
  };
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"first\r\n"), 0);
  for (const auto& text : texts) ASSERT_EQ(Commit(position, text), 0);
  ASSERT_EQ(Commit(position, u"last\r\n"), 0);
  for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(TextAt(static_cast<int16_t>(p + 1)), texts[p]) << p;
  EXPECT_EQ(TextAt(0), u"first\r\n");
  EXPECT_EQ(TextAt(4), u"last\r\n");

  // Stored again, shorter and then longer, a page keeps the latest text.
  for (const std::u16string& text : {std::u16string(u"short\r\n"), longLine + longLine}) {
    s.articleText = text;
    s.headerLength = 8;
    s.clipFlag = ClipMark::Clipped;
    position = 2;
    ASSERT_EQ(StorePage(s, position), 0);
    PageStoreOf(s).cache().Clear();  // read it from the file
    EXPECT_EQ(TextAt(2), text);
    EXPECT_EQ(s.headerLength, 8);
    EXPECT_EQ(s.clipFlag, ClipMark::Clipped);
  }
  EXPECT_EQ(TextAt(3), texts[2]);
}

TEST_F(PageStoreTest, LongTextsTakeOnlyTheRoomTheyNeed) {
  // The page file holds the records alone; a long text stored again uses its old room when it
  // fits and grows in place when it is the last one.
  const std::u16string longText = PageText(u'a', 20000) + u"\r\n";
  int16_t position = 0;
  for (const auto& text : {std::u16string(u"first\r\n"), longText, std::u16string(u"last\r\n")}) {
    ASSERT_EQ(Commit(position, text), 0);
  }
  EXPECT_EQ(std::filesystem::file_size(ToFsPath(PageStoreOf(s).file().Path())), 3u * kRecordSize);
  EXPECT_EQ(PageFiles().size(), 1u);
  const int64_t one = static_cast<int64_t>(longText.size());
  EXPECT_EQ(PageStoreOf(s).overflow().End(), one);

  struct Step {
    int16_t position;
    std::u16string text;
    int64_t end;  // size of the long texts' room afterwards
  };
  const Step steps[] = {
      {1, PageText(u'b', 19000), one},          // fits its room
      {1, longText + u"more", one + 4},         // the last room grows in place
      {2, longText, 2 * one + 4},               // a room of its own after it
      {1, longText + longText, 4 * one + 4},    // no longer the last: moves to the end
      {2, PageText(u'c', 20000), 4 * one + 4},  // fits its room, before the moved one
  };
  std::u16string texts[] = {u"first\r\n", longText, u"last\r\n"};
  for (const Step& step : steps) {
    s.articleText = step.text;
    position = step.position;
    ASSERT_EQ(StorePage(s, position), 0);
    texts[step.position] = step.text;
    EXPECT_EQ(PageStoreOf(s).overflow().End(), step.end) << step.position;
  }
  PageStoreOf(s).cache().Clear();
  for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(TextAt(p), texts[p]) << p;
  EXPECT_EQ(std::filesystem::file_size(ToFsPath(PageStoreOf(s).file().Path())), 3u * kRecordSize);
  ResetPageStore(s);
  EXPECT_TRUE(PageFiles().empty());
}

// Lines whose bytes encoding their text anew would not give back: characters that CP932 holds
// under two codes (NEC's ≒ and ≡, IBM's 纊, Ⅰ and ∵), a byte that is no character before one of
// them, and bytes that are no character at all.
const std::string kOddHeader = "From a\r\n";
const std::string kOddLine = "\x87\x90\x87\x91 \xed\x40\xfa\x4a\xfa\x5b\r\n";
const std::string kStrayLine = "\x81\xee\xe1 \x80\xff\r\n";

TEST_F(PageStoreTest, APageStoredAgainKeepsItsBytes) {
  const std::string log = kOddHeader + kOddLine + kStrayLine;
  WriteBytes("odd.log", log);
  int16_t position = 0;
  ASSERT_EQ(ReadLogFile(s, PathOf("odd.log"), position), 0);
  ASSERT_EQ(StoredBytes(s, 0), log);
  // Fetched from the file, then from the cache, and stored with another clip mark.
  for (ClipMark mark : {ClipMark::Clipped, ClipMark::None}) {
    position = 0;
    ASSERT_EQ(FetchPage(s, position), 0);
    s.clipFlag = mark;
    ASSERT_EQ(StorePage(s, position), 0);
    EXPECT_EQ(StoredBytes(s, 0), log) << static_cast<int>(mark);
  }
  EXPECT_EQ(PageStoreOf(s).FileReads(), 1);
}

TEST_F(PageStoreTest, AStoreKeepsTheBytesOfTheLinesItStillHolds) {
  WriteBytes("odd.log", kOddHeader + kOddLine + "old\r\n" + kStrayLine + kOddLine);
  int16_t position = 0;
  ASSERT_EQ(ReadLogFile(s, PathOf("odd.log"), position), 0);
  position = 0;
  ASSERT_EQ(FetchPage(s, position), 0);
  const std::u16string odd = DecodeCp932(kOddLine);
  const std::u16string stray = DecodeCp932(kStrayLine);
  s.articleText = u"From a\r\n" + stray + u"new\r\n" + odd + odd + u"≒";
  ASSERT_EQ(StorePage(s, position), 0);
  // Moved and copied lines keep their bytes too; new text is written as iconv writes it.
  EXPECT_EQ(StoredBytes(s, 0),
            kOddHeader + kStrayLine + "new\r\n" + kOddLine + kOddLine + "\x81\xe0");
  PageStoreOf(s).cache().Clear();
  EXPECT_EQ(TextAt(0), s.articleText);
}

TEST_F(PageStoreTest, WhatAStoreRecordsIsWhatAFetchGives) {
  struct Case {
    std::u16string text;
    std::u16string fetched;
  };
  const std::u16string lead(1, char16_t(0xDC81));
  const Case cases[] = {
      {lead + u"@\r\n", u"?@\r\n"},       // 81 40 would read as a full-width blank
      {lead + u"\r\n", lead + u"\r\n"},   // a lead byte before a line end stays
      {u"a\U0001F400b\r\n", u"a?b\r\n"},  // a surrogate pair is one character
      {u"\u00a5\r\n", u"\\\r\n"},         // iconv writes the yen sign as a backslash
      {u"x" + lead, u"x" + lead},         // at the end, before the blanks of the record
  };
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"first\r\n"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(U16ToUtf8(c.fetched));
    position = 0;
    ASSERT_EQ(FetchPage(s, position), 0);  // cached, so that the store refreshes the cache
    s.articleText = c.text;
    ASSERT_EQ(StorePage(s, position), 0);
    EXPECT_EQ(TextAt(0), c.fetched);  // from the cache
    PageStoreOf(s).cache().Clear();
    EXPECT_EQ(TextAt(0), c.fetched);  // from the file
    std::string file = ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
    EXPECT_EQ(Int16At(file, 4), ByteLength(c.fetched));
  }
}

TEST_F(PageStoreTest, FailureToCreateThePageFileEndsTheProgram) {
  s.tempDir = PathOf("missing") + kFolderSeparator;
  s.docState = DocState::Changed;
  int16_t position = 0;
  s.articleText = u"a\r\n";
  EXPECT_THROW(static_cast<void>(CommitPage(s, position)), ProgramEnd);
  ASSERT_EQ(platform.messages.size(), 1u);
  const ShownMessage& m = platform.messages[0];
  EXPECT_EQ(m.text, FailureText(s.tempDir, ENOENT));
  EXPECT_EQ(m.icon, Icon::Exclamation);
  EXPECT_EQ(m.title, u"bexTU:メッセージ");
  EXPECT_EQ(platform.endCount, 1);
  EXPECT_EQ(platform.fatalFailure, m.text);
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(PageStoreOf(s).file().TempOpen(), 0);
}

TEST_F(PageStoreTest, AllHundredNamesHeldIsAFailure) {
  std::list<HeldFile> held;
  for (int i = 0; i < 100; ++i) held.emplace_back(dir / PageFileName(i));
  int16_t position = 0;
  s.articleText = u"a\r\n";
  EXPECT_THROW(static_cast<void>(CommitPage(s, position)), ProgramEnd);
  EXPECT_EQ(platform.LastMessage(), FailureText(s.tempDir, EEXIST));
  EXPECT_EQ(PageFiles().size(), 100u);
}

TEST_F(PageStoreTest, WriteFailureDeletesThePageFileAndResetsTheDocument) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n"), 0);
  ASSERT_EQ(Commit(position, u"b\r\n"), 0);
  std::filesystem::path file = ToFsPath(PageStoreOf(s).file().Path());
  // Swap the page file's descriptor for a read-only one: the next write fails.
  int readOnly = open(file.c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  PageStoreOf(s).file().ReplaceHandle(FileHandle(readOnly));
  s.docState = DocState::Loaded;
  const std::u16string path = PageStoreOf(s).file().Path();
  EXPECT_THROW(Commit(position, u"c\r\n"), ProgramEnd);
  EXPECT_EQ(platform.LastMessage(), FailureText(path, EBADF));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(PageStoreOf(s).file().Descriptor(), -1);
  EXPECT_TRUE(PageStoreOf(s).file().Path().empty());
  EXPECT_EQ(s.pageCount, 0);
  EXPECT_EQ(s.lastPage, -1);
  EXPECT_EQ(s.docState, DocState::None);
  EXPECT_TRUE(s.frmArticle.Article.Text().empty());
}

TEST_F(PageStoreTest, ReadFailureIsAFailureToo) {
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n"), 0);
  ASSERT_EQ(ftruncate(PageStoreOf(s).file().Descriptor(), 100), 0);  // the record is cut short
  const std::u16string path = PageStoreOf(s).file().Path();
  EXPECT_THROW(static_cast<void>(FetchPage(s, position)), ProgramEnd);
  EXPECT_EQ(platform.LastMessage(), FailureText(path, EIO));
  EXPECT_TRUE(PageFiles().empty());
}

class RecordBatchTest : public PagingTest {
 protected:
  // Runs the same store calls with or without a batch; the page file's bytes afterwards and the
  // pages' texts as fetched in the middle and at the end.
  std::string Work(bool batched, std::u16string& seen) {
    ResetPageStore(s);
    std::optional<RecordBatch> batch;
    if (batched) batch.emplace(s);
    int16_t position = 0;
    for (int i = 0; i < 150; ++i) {
      EXPECT_EQ(Commit(position, u"page " + DecimalText(i) + u"\r\nあ\r\n",
                       static_cast<ClipMark>(i % 3 - 1), 9),
                0);
    }
    seen = TextAt(100) + TextAt(148);  // records handed over and still waiting
    s.clipFlag = ClipMark::Clipped;
    EXPECT_EQ(StoreClipFlag(s, 149), 0);
    position = 5;
    EXPECT_EQ(Commit(position, u"inserted\r\n"), 0);
    position = 20;
    EXPECT_EQ(RemovePage(s, position), 0);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Commit(position, u"more\r\n"), 0);
    if (batch) {
      EXPECT_NO_THROW(batch->Finish());
    }
    seen += AllText();
    return ReadBytes(ToFsPath(PageStoreOf(s).file().Path()));
  }
};

TEST_F(RecordBatchTest, ABatchWritesWhatSingleRecordsWrite) {
  std::u16string single;
  const std::string alone = Work(false, single);
  std::u16string batched;
  EXPECT_EQ(Work(true, batched), alone);
  EXPECT_EQ(batched, single);
  EXPECT_EQ(alone.size(), 170u * kRecordSize);
  // On one processor the runs are written at once instead of on the writer's thread.
  const OneProcessor one;
  ASSERT_TRUE(one.Held());
  ASSERT_FALSE(SeveralProcessors());
  std::u16string written;
  EXPECT_EQ(Work(true, written), alone);
  EXPECT_EQ(written, single);
}

// Swaps the page file's descriptor for a read-only one: the next write fails with EBADF.
void MakeWritesFail(AppState& s) {
  const int readOnly = open(ToFsPath(PageStoreOf(s).file().Path()).c_str(), O_RDONLY);
  ASSERT_GE(readOnly, 0);
  PageStoreOf(s).file().ReplaceHandle(FileHandle(readOnly));
}

TEST_F(RecordBatchTest, AFailedBatchWriteEndsTheProgramAndLeavesNoPageFile) {
  if (!SeveralProcessors()) GTEST_SKIP() << "on one processor no run is handed over";
  // Failing in the last records, which wait in the store, and in records handed over.
  for (int pages : {2, 100}) {
    ResetPageStore(s);
    RecordBatch batch(s);
    int16_t position = 0;
    ASSERT_EQ(Commit(position, u"a\r\n"), 0);
    MakeWritesFail(s);
    const std::filesystem::path file = ToFsPath(PageStoreOf(s).file().Path());
    for (int i = 1; i < pages; ++i) ASSERT_EQ(Commit(position, u"b\r\n"), 0);
    EXPECT_THROW(batch.Finish(), ProgramEnd);
    EXPECT_EQ(platform.LastMessage(), FailureText(PathOf("bexTU.$00"), EBADF));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(s.pageCount, 0);
  }
}

TEST_F(RecordBatchTest, OnOneProcessorAFailedRunEndsTheProgramAtOnce) {
  const OneProcessor one;
  ASSERT_TRUE(one.Held());
  RecordBatch batch(s);
  int16_t position = 0;
  ASSERT_EQ(Commit(position, u"a\r\n"), 0);
  MakeWritesFail(s);
  const std::filesystem::path file = ToFsPath(PageStoreOf(s).file().Path());
  for (size_t i = 1; i < RecordBlock::kRecords; ++i) ASSERT_EQ(Commit(position, u"b\r\n"), 0);
  // The record after a full run writes the run, which fails.
  EXPECT_THROW(static_cast<void>(Commit(position, u"c\r\n")), ProgramEnd);
  EXPECT_EQ(platform.LastMessage(), FailureText(PathOf("bexTU.$00"), EBADF));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(s.pageCount, 0);
}

TEST_F(RecordBatchTest, AWriteThatFailedInABatchThatEndedIsReportedByTheNextAccess) {
  if (!SeveralProcessors()) GTEST_SKIP() << "on one processor no run is handed over";
  int16_t position = 0;
  {
    RecordBatch batch(s);
    ASSERT_EQ(Commit(position, u"a\r\n"), 0);
    MakeWritesFail(s);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Commit(position, u"b\r\n"), 0);
  }
  // Writable again: only the failure of the records handed over is left to tell.
  const int writable = open(ToFsPath(PageStoreOf(s).file().Path()).c_str(), O_RDWR);
  ASSERT_GE(writable, 0);
  PageStoreOf(s).file().ReplaceHandle(FileHandle(writable));
  position = 0;
  EXPECT_THROW(static_cast<void>(FetchPage(s, position)), ProgramEnd);
  EXPECT_EQ(platform.LastMessage(), FailureText(PathOf("bexTU.$00"), EBADF));
  EXPECT_TRUE(PageFiles().empty());
}

TEST_F(RecordBatchTest, ABatchEndedWithoutFinishForgetsItsRecordsAndTheNextAccessFails) {
  // Whether its records wait in the store or were handed over, the pages they hold are lost:
  // the next access says so rather than give another page's bytes.
  for (int pages : {2, 100}) {
    ResetPageStore(s);
    platform.messages.clear();
    int16_t position = 0;
    {
      RecordBatch batch(s);
      for (int i = 0; i < pages; ++i) ASSERT_EQ(Commit(position, u"page\r\n"), 0);
    }
    position = 0;
    EXPECT_THROW(static_cast<void>(FetchPage(s, position)), ProgramEnd);
    EXPECT_EQ(platform.LastMessage(), FailureText(PathOf("bexTU.$00"), ECANCELED)) << pages;
    EXPECT_TRUE(PageFiles().empty());
    EXPECT_EQ(s.pageCount, 0);
  }
}

TEST_F(RecordBatchTest, AFinishedBatchLeavesNothingToReport) {
  int16_t position = 0;
  {
    RecordBatch batch(s);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Commit(position, u"p" + DecimalText(i) + u"\r\n"), 0);
    EXPECT_NO_THROW(batch.Finish());
  }
  EXPECT_EQ(TextAt(99), u"p99\r\n");
  EXPECT_EQ(TextAt(0), u"p0\r\n");
  EXPECT_TRUE(platform.messages.empty());
}

using PageStoreDeathTest = PagingTest;

TEST_F(PageStoreDeathTest, AWriteBeyondTheFileSizeLimitIsReportedAndLeavesNoPageFile) {
  // The child process stores a page under a limit below one record, as the program does.
  EXPECT_EXIT(
      {
        IgnoreFileSizeSignal();
        if (!LimitFileSize(1000)) std::_Exit(2);
        int16_t position = 0;
        try {
          Commit(position, u"a\r\n");
        } catch (const ProgramEnd&) {
        }
        if (platform.LastMessage() != FailureText(PathOf("bexTU.$00"), EFBIG)) {
          std::fprintf(stderr, "message: %s\n", U16ToUtf8(platform.LastMessage()).c_str());
          std::_Exit(3);
        }
        if (!PageFiles().empty() || platform.endCount != 1) std::_Exit(4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bextu

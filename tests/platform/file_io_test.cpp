#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, bytes), 0);
  return bytes;
}

// The names in a folder, to see that no temporary file is left behind.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

int Replace(const fs::path& target, std::string_view bytes, const fs::path& backup) {
  FileReplacement r;
  int error = r.Begin(target);
  if (error == 0) error = r.Write(bytes);
  if (error == 0) error = r.Commit(backup);
  return error;
}

TEST(FileIo, ReplaceFilePutsTheNewContentsInPlace) {
  TempDir dir;
  const fs::path target = dir.path() / "a.ini";
  ASSERT_EQ(ReplaceFile(target, "old"), 0);
  ASSERT_EQ(ReplaceFile(target, "new\r\n"), 0);
  EXPECT_EQ(Contents(target), "new\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "a.ini.tmp"));
}

TEST(FileIo, ReplaceFileOverADirectoryFailsAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path() / "d";
  fs::create_directory(target);
  EXPECT_NE(ReplaceFile(target, "x"), 0);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_FALSE(fs::exists(dir.path() / "d.tmp"));
}

TEST(FileIo, ReplaceFileInAMissingFolderReportsTheError) {
  TempDir dir;
  EXPECT_EQ(ReplaceFile(dir.path() / "none" / "a.ini", "x"), ENOENT);
}

// Under a file-size limit (a full disk, as the program sees it with SIGXFSZ ignored) the write
// fails, the old contents stay and the temporary file is removed.
TEST(FileIo, ReplaceFileThatCannotBeWrittenKeepsTheOldContents) {
  TempDir dir;
  const fs::path target = dir.path() / "a.ini";
  ASSERT_EQ(ReplaceFile(target, "old"), 0);
  EXPECT_EQ(UnderFileSizeLimit(16, [&] { return ReplaceFile(target, std::string(1000, 'x')); }),
            EFBIG);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_FALSE(fs::exists(dir.path() / "a.ini.tmp"));
}

TEST(FileIo, ReplacementKeepsTheOldContentsUnderTheBackupName) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  const fs::path backup = dir.path() / "a.BAK";
  ASSERT_EQ(ReplaceFile(target, "first"), 0);
  ASSERT_EQ(ReplaceFile(backup, "older backup"), 0);
  ASSERT_EQ(Replace(target, "second", backup), 0);
  EXPECT_EQ(Contents(target), "second");
  EXPECT_EQ(Contents(backup), "first");
  ASSERT_EQ(Replace(target, "third", backup), 0);
  EXPECT_EQ(Contents(backup), "second");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log"}));
}

TEST(FileIo, ReplacementOfANewFileMakesNoBackup) {
  TempDir dir;
  ASSERT_EQ(Replace(dir.path() / "a.log", "new", dir.path() / "a.BAK"), 0);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.log"});
}

// Where the backup cannot be made the file keeps its old contents and nothing is left over.
TEST(FileIo, ReplacementWithAnImpossibleBackupFailsAndKeepsTheFile) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old"), 0);
  fs::create_directory(dir.path() / "a.BAK");
  fs::create_hard_link(target, dir.path() / "same.BAK");
  for (const char* name : {"a.BAK", "a.log", "same.BAK", "none/a.BAK"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(Replace(target, "new", dir.path() / name), 0);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log", "same.BAK"}));
  }
}

// A backup on another file system cannot be a hard link; it is copied.
TEST(FileIo, ReplacementCopiesTheBackupAcrossFileSystems) {
  TempDir dir;
  const fs::path other = fs::path("/dev/shm") / dir.path().filename();
  struct stat a {
  }, b{};
  if (stat(dir.path().c_str(), &a) != 0 || stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev ||
      !fs::create_directory(other)) {
    GTEST_SKIP() << "no second file system";
  }
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old"), 0);
  const int error = Replace(target, "new", other / "a.BAK");
  const std::string backup = ReadFileBytes(other / "a.BAK");
  const std::set<std::string> names = Names(other);
  fs::remove_all(other);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Contents(target), "new");
  EXPECT_EQ(backup, "old");
  EXPECT_EQ(names, std::set<std::string>{"a.BAK"});
}

TEST(FileIo, ReplacementKeepsThePermissionBits) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old"), 0);
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(ReplaceFile(target, "new"), 0);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileIo, ReplacementThroughALinkReplacesTheFileItNames) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  const fs::path file = dir.path() / "real" / "a.log";
  const fs::path link = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(file, "old"), 0);
  fs::create_symlink("real/a.log", link);
  ASSERT_EQ(Replace(link, "new", dir.path() / "a.BAK"), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(file), "new");
  EXPECT_EQ(Contents(dir.path() / "a.BAK"), "old");
  EXPECT_EQ(Names(dir.path() / "real"), std::set<std::string>{"a.log"});
}

TEST(FileIo, ReplacementThroughADanglingLinkFails) {
  TempDir dir;
  const fs::path link = dir.path() / "a.log";
  fs::create_symlink("gone.log", link);
  EXPECT_EQ(ReplaceFile(link, "new"), ENOENT);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.log"});
}

TEST(FileIo, ReplacementInAReadOnlyFolderFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old"), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  EXPECT_EQ(ReplaceFile(target, "new"), EACCES);
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.log"});
}

// Whoever saves, root included: a file whose bits give no one write keeps its contents.
TEST(FileIo, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old"), 0);
  for (const mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    EXPECT_EQ(ReplaceFile(target, "new"), EACCES);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.log"});
  }
}

TEST(FileIo, AppendAddsToTheEndOrCreatesTheFile) {
  TempDir dir;
  const fs::path path = dir.path() / "clips.log";
  ASSERT_EQ(AppendToFile(path, "one\r\n"), 0);
  ASSERT_EQ(AppendToFile(path, ""), 0);
  ASSERT_EQ(AppendToFile(path, "two\r\n"), 0);
  EXPECT_EQ(Contents(path), "one\r\ntwo\r\n");
}

// A short write is taken back: the file holds what it held, and a file the append made is gone.
TEST(FileIo, AppendThatCannotBeWrittenLeavesTheFileAsItWas) {
  TempDir dir;
  const fs::path path = dir.path() / "clips.log";
  ASSERT_EQ(AppendToFile(path, "kept"), 0);
  const std::string more(1000, 'x');
  EXPECT_EQ(UnderFileSizeLimit(100, [&] { return AppendToFile(path, more); }), EFBIG);
  EXPECT_EQ(Contents(path), "kept");
  EXPECT_EQ(UnderFileSizeLimit(100, [&] { return AppendToFile(dir.path() / "new.log", more); }),
            EFBIG);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"clips.log"});
}

TEST(FileIo, AppendToAFolderOrThroughADanglingLinkFails) {
  TempDir dir;
  fs::create_directory(dir.path() / "d");
  fs::create_symlink("gone.log", dir.path() / "link.log");
  EXPECT_EQ(AppendToFile(dir.path() / "d", "x"), EISDIR);
  EXPECT_NE(AppendToFile(dir.path() / "link.log", "x"), 0);
  EXPECT_EQ(AppendToFile(dir.path() / "none" / "a.log", "x"), ENOENT);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"d", "link.log"}));
}

TEST(FileIo, ReadAllAtPastTheEndIsAnError) {
  TempDir dir;
  const fs::path path = dir.path() / "f";
  ASSERT_EQ(ReplaceFile(path, "abc"), 0);
  FileHandle file = OpenFile(path, O_RDONLY);
  ASSERT_TRUE(file.IsOpen());
  char buffer[4];
  EXPECT_EQ(ReadAllAt(file.Get(), buffer, 3, 0), 0);
  EXPECT_EQ(ReadAllAt(file.Get(), buffer, 4, 0), EIO);
}

}  // namespace
}  // namespace bextu

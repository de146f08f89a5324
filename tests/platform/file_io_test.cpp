#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, bytes), 0);
  return bytes;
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
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(ReplaceFile(target, std::string(1000, 'x')) == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_FALSE(fs::exists(dir.path() / "a.ini.tmp"));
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

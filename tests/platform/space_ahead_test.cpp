#include "platform/space_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_handle.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMiB = 1 << 20;

struct stat Stat(int fd) {
  struct stat st {};
  EXPECT_EQ(fstat(fd, &st), 0);
  return st;
}

int64_t AllocatedBytes(int fd) {
  return static_cast<int64_t>(Stat(fd).st_blocks) * 512;
}

// True when the file system of `fd` allocates room asked ahead (ext4, xfs, btrfs do).
bool TakesRoomAhead(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0 || fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC) return false;
  return fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 1) == 0;
}

TEST(SpaceAhead, RoomIsAskedInGrowingStepsAndTheSizeIsWhatWasWritten) {
  TempDir dir;
  FileHandle file = OpenFile(dir.path() / "pages", O_RDWR | O_CREAT, 0600);
  ASSERT_TRUE(file.IsOpen());
  const bool ahead = TakesRoomAhead(file.Get());
  SpaceAhead space;
  space.Reserve(file.Get(), 0, 100);
  EXPECT_EQ(Stat(file.Get()).st_size, 0);
  if (ahead) {
    EXPECT_GE(AllocatedBytes(file.Get()), kMiB);
  }
  ASSERT_EQ(WriteAllAt(file.Get(), "records", 0).Code(), 0);
  space.Reserve(file.Get(), kMiB, 100);  // past the first step: the next is twice as large
  EXPECT_EQ(Stat(file.Get()).st_size, 7);
  if (ahead) {
    EXPECT_GE(AllocatedBytes(file.Get()), 3 * kMiB);
  }
  space.Reserve(file.Get(), 40 * kMiB, 20 * kMiB);  // more than a step, past a gap
  if (ahead) {
    EXPECT_GE(AllocatedBytes(file.Get()), 23 * kMiB);
  }
  EXPECT_EQ(Stat(file.Get()).st_size, 7);
}

TEST(SpaceAhead, NothingIsAskedOfAFileSystemInMemory) {
  const fs::path shm = "/dev/shm";
  struct statfs fs {};
  if (statfs(shm.c_str(), &fs) != 0 || fs.f_type != TMPFS_MAGIC) GTEST_SKIP() << "no tmpfs";
  // A fresh name, which goes at once: the open file is all the test needs, and nothing is left in
  // the shared folder whatever the test finds.
  std::string name = (shm / "bextu-space-XXXXXX").string();
  FileHandle file(mkstemp(name.data()));
  ASSERT_TRUE(file.IsOpen());
  fs::remove(name);
  SpaceAhead space;
  space.Reserve(file.Get(), 0, 4 * kMiB);
  EXPECT_EQ(AllocatedBytes(file.Get()), 0);  // held memory until the file went
}

}  // namespace
}  // namespace bextu

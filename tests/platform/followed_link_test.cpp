#include "platform/followed_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "support/file_checks.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOther = 65534;

struct FollowCase {
  const char* name;
  mode_t folderMode;
  uid_t folderOwner;
  uid_t linkOwner;
  bool followed;
};

// A link at the name is followed as the kernel's protected_symlinks rule would follow it, whatever
// that setting is on the machine.
TEST(FollowLinks, FollowsALinkOnlyWhereTheKernelsRuleWould) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make links of other users";
  const uid_t me = geteuid();
  const FollowCase cases[] = {
      {"another user's link in a shared sticky folder", 01777, me, kOther, false},
      {"the user's own link there", 01777, me, me, true},
      {"a link of the sticky folder's owner", 01777, kOther, kOther, true},
      {"another user's link in a folder not sticky", 0777, me, kOther, true},
      {"another user's link in a sticky folder others cannot write", 01775, me, kOther, true},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path shared = dir.path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    const fs::path real = dir.path() / "private.log";
    ASSERT_EQ(ReplaceFile(real, "private").Code(), 0);
    const fs::path link = shared / "x.log";
    fs::create_symlink(real, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, 0), 0);
    fs::path file;
    if (c.followed) {
      EXPECT_EQ(FollowLinks(link, file).Code(), 0);
      EXPECT_EQ(file, real);
    } else {
      EXPECT_EQ(FollowLinks(link, file).Code(), kLinkNotFollowed);
    }
    // The same link reached through a link of the user's own is judged the same way.
    const fs::path own = dir.path() / "own.log";
    fs::create_symlink(link, own);
    EXPECT_EQ(FollowLinks(own, file).Code(), c.followed ? 0 : kLinkNotFollowed);
  }
}

// What is no link is its own name; a dangling link and a loop are errors.
TEST(FollowLinks, NamesWithoutLinksAndBrokenLinks) {
  TempDir dir;
  fs::path file;
  EXPECT_EQ(FollowLinks(dir.path() / "none.log", file).Code(), 0);
  EXPECT_EQ(file, dir.path() / "none.log");
  fs::create_symlink("gone.log", dir.path() / "dangling.log");
  EXPECT_EQ(FollowLinks(dir.path() / "dangling.log", file).Code(), ENOENT);
  fs::create_symlink("b.log", dir.path() / "a.log");
  fs::create_symlink("a.log", dir.path() / "b.log");
  EXPECT_EQ(FollowLinks(dir.path() / "a.log", file).Code(), ELOOP);
  fs::create_directory(dir.path() / "real");
  dir.Write("real/c.log", "c");
  fs::create_symlink("real/../real/c.log", dir.path() / "c.log");
  EXPECT_EQ(FollowLinks(dir.path() / "c.log", file).Code(), 0);
  EXPECT_EQ(file, fs::canonical(dir.path()) / "real" / "c.log");
}

// The planted link of a shared folder: the user's save neither replaces the private file it
// names nor leaves that file's contents in the shared folder.
TEST(FollowLinks, ASaveThroughAPlantedLinkIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make links of other users";
  TempDir dir;
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const fs::path real = dir.path() / "private.log";
  ASSERT_EQ(ReplaceFile(real, "private").Code(), 0);
  ASSERT_EQ(chmod(real.c_str(), 0600), 0);
  fs::create_symlink(real, shared / "x.log");
  ASSERT_EQ(lchown((shared / "x.log").c_str(), kOther, kOther), 0);
  FileReplacement r;
  EXPECT_EQ(r.Begin(shared / "x.log").Code(), kLinkNotFollowed);
  EXPECT_NE(r.Write("the log").Code(), 0);
  EXPECT_NE(r.Commit(shared / "x.BAK").Code(), 0);
  EXPECT_EQ(ReadFileBytes(real), "private");
  EXPECT_EQ(Names(shared), std::set<std::string>{"x.log"});
}

}  // namespace
}  // namespace bextu

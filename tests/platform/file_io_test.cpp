#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_faults.h"
#include "platform/staged_file.h"
#include "support/file_checks.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, bytes).Code(), 0);
  return bytes;
}

// A fault that refuses hard links as across file systems, so that backups are copied.
int NoHardLinks(FileCall call, const fs::path&, int) {
  return call == FileCall::Link ? EXDEV : 0;
}

int Replace(const fs::path& target, std::string_view bytes, const fs::path& backup) {
  FileReplacement r;
  int error = r.Begin(target).Code();
  if (error == 0) error = r.Write(bytes).Code();
  if (error == 0) error = r.Commit(backup).Code();
  return error;
}

int Append(const fs::path& path, std::string_view bytes) {
  FileAppend append;
  int error = append.Begin(path).Code();
  if (error == 0) error = append.Write(bytes).Code();
  if (error == 0) error = append.Commit().Code();
  return error;
}

TEST(FileIo, ReplaceFilePutsTheNewContentsInPlace) {
  TempDir dir;
  const fs::path target = dir.path() / "a.ini";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  ASSERT_EQ(ReplaceFile(target, "new\r\n").Code(), 0);
  EXPECT_EQ(Contents(target), "new\r\n");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.ini"});
}

TEST(FileIo, ReplaceFileOverADirectoryFailsAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path() / "d";
  fs::create_directory(target);
  EXPECT_NE(ReplaceFile(target, "x").Code(), 0);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"d"});
}

TEST(FileIo, ReplaceFileInAMissingFolderReportsTheError) {
  TempDir dir;
  EXPECT_EQ(ReplaceFile(dir.path() / "none" / "a.ini", "x").Code(), ENOENT);
}

// Under a file-size limit (a full disk, as the program sees it with SIGXFSZ ignored) the write
// fails, the old contents stay and the temporary file is removed.
TEST(FileIo, ReplaceFileThatCannotBeWrittenKeepsTheOldContents) {
  TempDir dir;
  const fs::path target = dir.path() / "a.ini";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  EXPECT_EQ(
      UnderFileSizeLimit(16, [&] { return ReplaceFile(target, std::string(1000, 'x')).Code(); }),
      EFBIG);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.ini"});
}

TEST(FileIo, ReplacementKeepsTheOldContentsUnderTheBackupName) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  const fs::path backup = dir.path() / "a.BAK";
  ASSERT_EQ(ReplaceFile(target, "first").Code(), 0);
  ASSERT_EQ(ReplaceFile(backup, "older backup").Code(), 0);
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
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  fs::create_directory(dir.path() / "a.BAK");
  for (const char* name : {"a.BAK", "a.log", "none/a.BAK"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(Replace(target, "new", dir.path() / name), 0);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log"}));
  }
}

// On a disk whose names ignore case (FAT) a file named "a.bak" is its own backup "a.BAK": the
// save is refused, as for "a.BAK" anywhere, instead of losing the old contents. Run where the
// test folder ignores case (TMPDIR on such a disk).
TEST(FileIo, ABackupNameThatIsTheFileUnderAnotherCaseIsRefused) {
  TempDir dir;
  const fs::path target = dir.path() / "a.bak";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  if (!fs::exists(dir.path() / "a.BAK")) GTEST_SKIP() << "the test folder tells case apart";
  EXPECT_EQ(Replace(target, "new", dir.path() / "a.BAK"), EEXIST);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.bak"});
}

// Where the folder cannot be listed, a backup name that differs from the file's only in case and
// leads to the same file cannot be told from the file under another spelling (as on FAT, whose
// listing alone shows the difference): the save is refused with the listing's error, and the file
// is not taken for its own backup, which would lose the old contents.
TEST(FileIo, ABackupNameThatMayBeTheFileInAFolderThatCannotBeListedIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempDir dir;
  const fs::path folder = dir.path() / "d";
  fs::create_directory(folder);
  const fs::path target = folder / "a.bak";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  if (link(target.c_str(), (folder / "a.BAK").c_str()) != 0) {
    GTEST_SKIP() << "the test folder ignores case";
  }
  ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0300), 0);  // passed through and written, never listed
  EXPECT_EQ(AsUser(65534, 65534, {}, [&] { return Replace(target, "new", folder / "a.BAK"); }),
            EACCES);
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Contents(folder / "a.BAK"), "old");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"a.BAK", "a.bak"}));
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
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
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
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(ReplaceFile(target, "new").Code(), 0);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileIo, ReplacementThroughALinkReplacesTheFileItNames) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  const fs::path file = dir.path() / "real" / "a.log";
  const fs::path link = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(file, "old").Code(), 0);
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
  EXPECT_EQ(ReplaceFile(link, "new").Code(), ENOENT);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.log"});
}

TEST(FileIo, ReplacementInAReadOnlyFolderFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  EXPECT_EQ(ReplaceFile(target, "new").Code(), EACCES);
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.log"});
}

// Whoever saves, root included: a file whose bits give no one write keeps its contents.
TEST(FileIo, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  for (const mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    EXPECT_EQ(ReplaceFile(target, "new").Code(), EACCES);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.log"});
  }
}

// A failure at any step of a save with a backup, the last rename included, leaves the file and
// the older backup as they were, and no staging file behind; with and without an exchange, with
// a linked and with a copied backup.
TEST(FileIo, AFailedReplacementKeepsTheFileAndTheOlderBackup) {
  struct FailCase {
    const char* name;
    bool noExchange;
    bool copied;
    std::function<int(FileCall, const fs::path&)> fail;  // the error of the step that fails
  };
  int fchmods = 0;  // mode changes so far: the new contents' first, then the copy's
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  const fs::path backup = dir.path() / "a.BAK";
  const auto renameOnto = [](const fs::path& name) {
    return [name](FileCall call, const fs::path& path) {
      return call == FileCall::Rename && path == name ? EIO : 0;
    };
  };
  const auto failing = [](FileCall which) {
    return [which](FileCall call, const fs::path&) { return call == which ? EIO : 0; };
  };
  const FailCase cases[] = {
      {"the last rename", false, false, renameOnto(target)},
      {"the last rename, no exchange", true, false, renameOnto(target)},
      {"the last rename, a copied backup", false, true, renameOnto(target)},
      {"the last rename, a copied backup, no exchange", true, true, renameOnto(target)},
      {"the backup's rename, no exchange", true, false, renameOnto(backup)},
      {"the older backup stepping aside", true, false,
       [&](FileCall call, const fs::path& path) {
         return call == FileCall::Rename && IsStagingName(path.filename().string()) ? EIO : 0;
       }},
      {"the exchange", false, false, failing(FileCall::Exchange)},
      {"the hard link", false, false, failing(FileCall::Link)},
      {"naming the new contents", false, false, failing(FileCall::NameUnnamed)},
      {"the flush", false, false, failing(FileCall::Fsync)},
      {"the copy's flush", false, true,
       [&](FileCall call, const fs::path&) {
         return call == FileCall::Fsync && fchmods == 2 ? EIO : 0;
       }},
      {"the copy's mode", false, true,
       [&](FileCall call, const fs::path&) {
         return call == FileCall::Fchmod && fchmods == 2 ? EIO : 0;
       }},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
    ASSERT_EQ(ReplaceFile(backup, "older").Code(), 0);
    fchmods = 0;
    int error = 0;
    {
      InjectedFault fault([&](FileCall call, const fs::path& path, int) {
        if (call == FileCall::Fchmod) ++fchmods;
        if (c.noExchange && call == FileCall::Exchange) return EINVAL;
        if (c.copied && call == FileCall::Link) return EXDEV;
        return c.fail(call, path);
      });
      error = Replace(target, "new", backup);
    }
    EXPECT_NE(error, 0);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Contents(backup), "older");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log"}));
  }
}

// Without hard links or an exchange the save still keeps the backup, and leaves nothing else.
TEST(FileIo, ReplacementWithoutLinksOrExchangeKeepsTheBackup) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  const fs::path backup = dir.path() / "a.BAK";
  ASSERT_EQ(ReplaceFile(target, "first").Code(), 0);
  ASSERT_EQ(ReplaceFile(backup, "older").Code(), 0);
  InjectedFault fault([](FileCall call, const fs::path& path, int fd) {
    if (call == FileCall::Exchange) return EINVAL;
    if (call == FileCall::OpenUnnamed) return EOPNOTSUPP;
    return NoHardLinks(call, path, fd);
  });
  ASSERT_EQ(Replace(target, "second", backup), 0);
  EXPECT_EQ(Contents(target), "second");
  EXPECT_EQ(Contents(backup), "first");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log"}));
}

// A copied backup (no hard link possible) gets the file's bits, owner and group, not those of
// the older backup or of the saving process.
TEST(FileIo, ACopiedBackupHasTheFilesModeOwnerAndGroup) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  const fs::path backup = dir.path() / "a.BAK";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  ASSERT_EQ(ReplaceFile(backup, "older").Code(), 0);
  ASSERT_EQ(chmod(backup.c_str(), 0644), 0);
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(target.c_str(), 65534, 4), 0);
  }
  const struct stat before = Stat(target);
  {
    InjectedFault fault(NoHardLinks);
    ASSERT_EQ(Replace(target, "new", backup), 0);
  }
  const struct stat copied = Stat(backup);
  EXPECT_EQ(Contents(backup), "old");
  EXPECT_NE(copied.st_ino, before.st_ino);
  EXPECT_EQ(copied.st_mode & 07777, 0600u);
  EXPECT_EQ(copied.st_uid, before.st_uid);
  EXPECT_EQ(copied.st_gid, before.st_gid);
  EXPECT_EQ(Stat(target).st_uid, before.st_uid);
}

// A disk without modes, owners or hard links (FAT) refuses those calls, in one of three ways by
// its driver: a save there works as a plain copy does, with and without a backup.
TEST(FileIo, ADiskWithoutModesOwnersOrLinksIsSavedTo) {
  for (const int refusal : {ENOSYS, EPERM, EOPNOTSUPP}) {
    SCOPED_TRACE(refusal);
    TempDir dir;
    const fs::path target = dir.path() / "a.log";
    const fs::path backup = dir.path() / "a.BAK";
    ASSERT_EQ(ReplaceFile(target, "first").Code(), 0);
    InjectedFault fault([&](FileCall call, const fs::path&, int) {
      switch (call) {
        case FileCall::OpenUnnamed:
          return EOPNOTSUPP;
        case FileCall::Fchmod:
        case FileCall::Fchown:
        case FileCall::Link:
        case FileCall::NameUnnamed:
        case FileCall::Exchange:
          return refusal;
        default:
          return 0;
      }
    });
    EXPECT_EQ(Replace(target, "second", backup), 0);
    EXPECT_EQ(Contents(backup), "first");
    EXPECT_EQ(Replace(target, "third", backup), 0);
    EXPECT_EQ(Contents(backup), "second");
    EXPECT_EQ(ReplaceFile(target, "fourth").Code(), 0);
    EXPECT_EQ(ReplaceFile(dir.path() / "new.log", "new").Code(), 0);
    EXPECT_EQ(Contents(target), "fourth");
    EXPECT_EQ(Contents(backup), "second");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log", "new.log"}));
  }
}

// The calls a replacement or an append makes, in order, with their paths.
using Calls = std::vector<std::pair<FileCall, fs::path>>;

// The place of the first call `call` on `path` in `calls` from `from` on; calls.size() for none.
size_t Find(const Calls& calls, FileCall call, const fs::path& path, size_t from = 0) {
  for (size_t k = from; k < calls.size(); ++k) {
    if (calls[k].first == call && calls[k].second == path) return k;
  }
  return calls.size();
}

// New contents are on the disk before they take a name, and the names after: the flushes of the
// contents (and of a copied backup) come before the renames, the folder's after them.
TEST(FileIo, AReplacementIsFlushedBeforeItsRenameAndItsFolderAfter) {
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied);
    TempDir dir;
    const fs::path target = dir.path() / "a.log";
    const fs::path backup = dir.path() / "a.BAK";
    ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
    ASSERT_EQ(ReplaceFile(backup, "older").Code(), 0);
    Calls calls;
    {
      InjectedFault fault([&](FileCall call, const fs::path& path, int fd) {
        calls.emplace_back(call, path);
        return copied ? NoHardLinks(call, path, fd) : 0;
      });
      ASSERT_EQ(Replace(target, "new", backup), 0);
    }
    const size_t backedUp = Find(calls, FileCall::Exchange, backup);
    const size_t renamed = Find(calls, FileCall::Rename, target);
    ASSERT_LT(backedUp, renamed);
    ASSERT_LT(renamed, calls.size());
    const auto flushes = std::count(calls.begin(), calls.begin() + static_cast<long>(backedUp),
                                    Calls::value_type(FileCall::Fsync, {}));
    EXPECT_EQ(flushes, copied ? 2 : 1);
    EXPECT_LT(Find(calls, FileCall::SyncFolder, dir.path(), renamed), calls.size());
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(Contents(backup), "old");
  }
}

// An append is on the disk when it returns; the file's name, which it leaves, needs no flush.
TEST(FileIo, AnAppendIsFlushed) {
  TempDir dir;
  const fs::path path = dir.path() / "clips.log";
  ASSERT_EQ(ReplaceFile(path, "line\r\n").Code(), 0);
  Calls calls;
  {
    InjectedFault fault([&](FileCall call, const fs::path& at, int) {
      calls.emplace_back(call, at);
      return 0;
    });
    ASSERT_EQ(Append(path, "line\r\n"), 0);
  }
  EXPECT_LT(Find(calls, FileCall::Fsync, {}), calls.size());
  EXPECT_EQ(Find(calls, FileCall::SyncFolder, dir.path()), calls.size());
  EXPECT_EQ(Contents(path), "line\r\nline\r\n");
}

// New contents are private from their creation: no one else can open them before they have
// the file's owner and group.
TEST(FileIo, NewContentsAreCreatedPrivate) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  std::vector<mode_t> modes;
  {
    InjectedFault fault([&](FileCall call, const fs::path&, int fd) {
      struct stat st {};
      if (call == FileCall::Fchown && fstat(fd, &st) == 0) modes.push_back(st.st_mode & 07777);
      return 0;
    });
    ASSERT_EQ(ReplaceFile(target, "new").Code(), 0);
  }
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.front(), 0600u);
  EXPECT_EQ(Stat(target).st_mode & 07777, 0644u);
}

// Saved by root, a file of another user keeps its owner, group and bits.
TEST(FileIo, ReplacementKeepsTheOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  ASSERT_EQ(chown(target.c_str(), 65534, 4), 0);
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(Replace(target, "new", dir.path() / "a.BAK"), 0);
  const struct stat st = Stat(target);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 4u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Contents(target), "new");
}

// An ordinary user cannot give the file away: a member of the file's group keeps the group;
// one who writes it through the others' bits cannot, and the group bits the file gets for the
// user's own group are no wider than the others' bits.
TEST(FileIo, AnOrdinaryUsersReplacementKeepsTheGroupWherePossible) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  struct OwnerCase {
    mode_t mode;
    std::vector<gid_t> groups;
    gid_t groupAfter;
    mode_t modeAfter;
  };
  const OwnerCase cases[] = {
      {0660, {4}, 4, 0660},      // root:adm 0660 saved by a member of adm
      {0762, {}, 65534, 0722},   // root:adm 0762 saved by an outsider through o+w
      {02666, {}, 65534, 0666},  // a set-group-id bit does not pass to another group
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.mode);
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const fs::path target = dir.path() / "a.log";
    ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
    ASSERT_EQ(chown(target.c_str(), 0, 4), 0);
    ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    EXPECT_EQ(AsUser(65534, 65534, c.groups, [&] { return ReplaceFile(target, "new").Code(); }), 0);
    const struct stat st = Stat(target);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, c.groupAfter);
    EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
    EXPECT_EQ(Contents(target), "new");
  }
}

// A save that is killed leaves nothing behind where files can be nameless; where they cannot,
// its leftover is removed by the next save, but a running save's file is not.
TEST(FileIo, LeftoversOfKilledSavesAreRemovedAndRunningSavesKept) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  // Names like a user's own files are not the helpers' and stay; the names that earlier saves
  // used up (a.log.tmp, a.log.tmp1 ... a.log.tmp99) do not stop a save.
  std::set<std::string> own{"a.log", ".~bexTU.notours"};
  for (int i = 0; i < 100; ++i) own.insert(i == 0 ? "a.log.tmp" : "a.log.tmp" + std::to_string(i));
  for (const std::string& name : own) {
    if (name != "a.log") dir.Write(name, "mine");
  }
  const auto killedSave = [&](bool nameless) {
    const pid_t child = fork();
    if (child == 0) {
      if (!nameless) {
        SetFileFault([](FileCall call, const fs::path&, int) {
          return call == FileCall::OpenUnnamed ? EOPNOTSUPP : 0;
        });
      }
      FileReplacement r;
      if (r.Begin(target).Failed() || r.Write(std::string(100000, 'x')).Failed()) _exit(1);
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  };
  killedSave(true);
  EXPECT_EQ(Names(dir.path()), own);
  // Each killed save leaves its file and removes the one before it.
  for (int i = 0; i < 3; ++i) {
    killedSave(false);
    EXPECT_EQ(Names(dir.path()).size(), own.size() + 1);
  }

  // A save held open in another process while this one runs.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    SetFileFault([](FileCall call, const fs::path&, int) {
      return call == FileCall::OpenUnnamed ? EOPNOTSUPP : 0;
    });
    FileReplacement r;
    const char ok = !r.Begin(target).Failed() ? 1 : 0;
    char go = 0;
    if (write(ready[1], &ok, 1) != 1 || read(release[0], &go, 1) != 1) _exit(1);
    _exit(!r.Write("held").Failed() && !r.Commit().Failed() ? 0 : 1);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(ReplaceFile(target, "new").Code(), 0);
  EXPECT_EQ(Names(dir.path()).size(), own.size() + 1);
  ASSERT_EQ(write(release[1], &ok, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
  EXPECT_EQ(Contents(target), "held");
  EXPECT_EQ(Names(dir.path()), own);
  EXPECT_EQ(Contents(dir.path() / "a.log.tmp"), "mine");
}

// A file whose name is as long as a name can be is saved, with its backup.
TEST(FileIo, AFileWithTheLongestNameIsReplaced) {
  TempDir dir;
  const std::string stem(NAME_MAX - 4, 'x');
  const fs::path target = dir.path() / (stem + ".log");
  const fs::path backup = dir.path() / (stem + ".BAK");
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  ASSERT_EQ(Replace(target, "new", backup), 0);
  EXPECT_EQ(Contents(target), "new");
  EXPECT_EQ(Contents(backup), "old");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{stem + ".BAK", stem + ".log"}));
}

// A backup that is a hard link of the file gets the old contents like any other; a further name
// of the file keeps them too.
TEST(FileIo, ABackupThatIsAHardLinkOfTheFileIsReplaced) {
  TempDir dir;
  const fs::path target = dir.path() / "a.log";
  const fs::path backup = dir.path() / "a.BAK";
  ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
  fs::create_hard_link(target, backup);
  fs::create_hard_link(target, dir.path() / "other.log");
  for (bool noExchange : {false, true}) {
    SCOPED_TRACE(noExchange);
    InjectedFault fault([&](FileCall call, const fs::path&, int) {
      return noExchange && call == FileCall::Exchange ? EINVAL : 0;
    });
    ASSERT_EQ(Replace(target, noExchange ? "newer" : "new", backup), 0);
    EXPECT_EQ(Contents(target), noExchange ? "newer" : "new");
    EXPECT_EQ(Contents(dir.path() / "other.log"), "old");
    EXPECT_EQ(Contents(backup), noExchange ? "new" : "old");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log", "other.log"}));
  }
}

// A link planted at the backup name is replaced, never followed, whether the backup is linked
// or copied.
TEST(FileIo, ALinkAtTheBackupNameIsReplacedNotFollowed) {
  for (bool copied : {false, true}) {
    SCOPED_TRACE(copied);
    TempDir dir;
    const fs::path target = dir.path() / "a.log";
    const fs::path backup = dir.path() / "a.BAK";
    ASSERT_EQ(ReplaceFile(target, "old").Code(), 0);
    ASSERT_EQ(ReplaceFile(dir.path() / "victim", "mine").Code(), 0);
    fs::create_symlink("victim", backup);
    InjectedFault fault([&](FileCall call, const fs::path& path, int fd) {
      return copied ? NoHardLinks(call, path, fd) : 0;
    });
    ASSERT_EQ(Replace(target, "new", backup), 0);
    EXPECT_EQ(Contents(dir.path() / "victim"), "mine");
    EXPECT_FALSE(fs::is_symlink(backup));
    EXPECT_EQ(Contents(backup), "old");
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.BAK", "a.log", "victim"}));
  }
}

TEST(FileIo, AppendAddsToTheEnd) {
  TempDir dir;
  const fs::path path = dir.path() / "clips.log";
  ASSERT_EQ(ReplaceFile(path, "one\r\n").Code(), 0);
  ASSERT_EQ(Append(path, ""), 0);
  ASSERT_EQ(Append(path, "two\r\n"), 0);
  EXPECT_EQ(Contents(path), "one\r\ntwo\r\n");
}

// A short write is taken back: the file holds what it held, and a missing file is not made.
TEST(FileIo, AppendThatCannotBeWrittenLeavesTheFileAsItWas) {
  TempDir dir;
  const fs::path path = dir.path() / "clips.log";
  ASSERT_EQ(ReplaceFile(path, "kept").Code(), 0);
  const std::string more(1000, 'x');
  EXPECT_EQ(UnderFileSizeLimit(100, [&] { return Append(path, more); }), EFBIG);
  EXPECT_EQ(Contents(path), "kept");
  EXPECT_EQ(UnderFileSizeLimit(100, [&] { return Append(dir.path() / "new.log", more); }), ENOENT);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"clips.log"});
}

// An append whose flush fails is cut back, but not over what another program appended since.
TEST(FileIo, AFailedAppendKeepsWhatAnotherWriterAddedMeanwhile) {
  TempDir dir;
  const fs::path path = dir.path() / "clips.log";
  for (const bool other : {false, true}) {
    SCOPED_TRACE(other);
    ASSERT_EQ(ReplaceFile(path, "kept\r\n").Code(), 0);
    InjectedFault fault([&](FileCall call, const fs::path&, int) {
      if (call != FileCall::Fsync) return 0;
      if (other) {
        FileHandle theirs = OpenFile(path, O_WRONLY | O_APPEND);
        EXPECT_EQ(WriteAll(theirs.Get(), "theirs\r\n").Code(), 0);
      }
      return EIO;
    });
    FileAppend append;
    ASSERT_EQ(append.Begin(path).Code(), 0);
    ASSERT_EQ(append.Write("mine\r\n").Code(), 0);
    EXPECT_EQ(append.Commit().Code(), EIO);
    EXPECT_EQ(Contents(path), other ? "kept\r\nmine\r\ntheirs\r\n" : "kept\r\n");
  }
}

TEST(FileIo, AppendToAFolderOrThroughADanglingLinkFails) {
  TempDir dir;
  fs::create_directory(dir.path() / "d");
  fs::create_symlink("gone.log", dir.path() / "link.log");
  EXPECT_EQ(Append(dir.path() / "d", "x"), EISDIR);
  EXPECT_NE(Append(dir.path() / "link.log", "x"), 0);
  EXPECT_EQ(Append(dir.path() / "none" / "a.log", "x"), ENOENT);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"d", "link.log"}));
}

// A FIFO, a device or a socket at a file's name (or at the end of a link there) is refused at
// once by every helper that reads, replaces or appends to a file, and stays as it was.
TEST(FileIo, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", dir.path() / "fifo-link");
  fs::create_symlink("/dev/null", dir.path() / "device-link");
  const std::set<std::string> names = Names(dir.path());
  const std::function<int(const fs::path&)> helpers[] = {
      [](const fs::path& path) { return ReplaceFile(path, "new").Code(); },
      [&](const fs::path& path) { return Replace(path, "new", dir.path() / "a.BAK"); },
      [](const fs::path& path) { return Append(path, "new"); },
      [](const fs::path& path) {
        std::string bytes;
        return ReadWholeFile(path, bytes).Code();
      },
  };
  for (const char* name : {"fifo", "fifo-link", "device-link"}) {
    for (size_t k = 0; k < std::size(helpers); ++k) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(k));
      EXPECT_EQ(WithinSeconds([&] { return helpers[k](dir.path() / name); }), kNotARegularFile);
      EXPECT_EQ(Names(dir.path()), names);
      EXPECT_TRUE(S_ISFIFO(Stat(dir.path() / "fifo").st_mode));
    }
  }
}

TEST(FileIo, ReadAllAtPastTheEndIsAnError) {
  TempDir dir;
  const fs::path path = dir.path() / "f";
  ASSERT_EQ(ReplaceFile(path, "abc").Code(), 0);
  FileHandle file = OpenFile(path, O_RDONLY);
  ASSERT_TRUE(file.IsOpen());
  char buffer[4];
  EXPECT_EQ(ReadAllAt(file.Get(), buffer, 3, 0).Code(), 0);
  EXPECT_EQ(ReadAllAt(file.Get(), buffer, 4, 0).Code(), EIO);
}

// Pieces of every length from 0 to 40 (so empty ones too), `count` of them, over a few letters;
// `joined` gets what they make one after the other.
std::vector<iovec> Pieces(std::vector<std::string>& texts, size_t count, std::string& joined) {
  texts.clear();
  for (size_t k = 0; k < count; ++k) texts.emplace_back(k % 41, static_cast<char>('a' + k % 7));
  std::vector<iovec> pieces;
  for (std::string& text : texts) {
    pieces.push_back({text.data(), text.size()});
    joined += text;
  }
  return pieces;
}

TEST(FileIo, AGatheredWriteWritesEveryPieceInOrderAtItsOffset) {
  TempDir dir;
  const fs::path path = dir.path() / "f";
  ASSERT_EQ(ReplaceFile(path, "0123456789").Code(), 0);
  FileHandle file = OpenFile(path, O_RDWR);
  ASSERT_TRUE(file.IsOpen());
  std::vector<std::string> texts;
  std::string joined;
  // More pieces than one system call takes (IOV_MAX is 1024 here).
  const std::vector<iovec> pieces = Pieces(texts, 3000, joined);
  EXPECT_EQ(WriteAllAt(file.Get(), pieces, 4).Code(), 0);
  EXPECT_EQ(Contents(path), "0123" + joined);
  EXPECT_EQ(WriteAllAt(file.Get(), std::span<const iovec>(), 2).Code(), 0);
  EXPECT_EQ(Contents(path), "0123" + joined);
}

TEST(FileIo, AGatheredWriteStoppedByTheFileSizeLimitReportsItAfterWhatFitted) {
  TempDir dir;
  const fs::path path = dir.path() / "f";
  std::vector<std::string> texts;
  std::string joined;
  const std::vector<iovec> pieces = Pieces(texts, 300, joined);
  // The limit falls inside a piece: the first call writes up to it, the next one fails.
  constexpr rlim_t kLimit = 1000;
  ASSERT_EQ(joined[kLimit - 1], joined[kLimit]);
  EXPECT_EQ(UnderFileSizeLimit(kLimit,
                               [&] {
                                 FileHandle file = OpenFile(path, O_RDWR | O_CREAT, 0600);
                                 return file.IsOpen() ? WriteAllAt(file.Get(), pieces, 0).Code()
                                                      : 255;
                               }),
            EFBIG);
  EXPECT_EQ(Contents(path), joined.substr(0, kLimit));
}

}  // namespace
}  // namespace bextu

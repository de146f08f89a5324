#include "platform/free_name_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "support/file_checks.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

namespace fs = std::filesystem;

TEST(NumberedName, PutsTheNumberBeforeTheExtension) {
  const std::pair<int, const char*> cases[] = {
      {1, "/logs/mail.pdf"},
      {2, "/logs/mail(2).pdf"},
      {99, "/logs/mail(99).pdf"},
  };
  for (const auto& [n, name] : cases) EXPECT_EQ(NumberedName("/logs/mail.pdf", n), name);
  EXPECT_EQ(NumberedName("/logs/a.b.pdf", 3), "/logs/a.b(3).pdf");
  EXPECT_EQ(NumberedName("/logs/plain", 2), "/logs/plain(2)");
  EXPECT_EQ(NumberedName("mail.pdf", 2), "mail(2).pdf");
}

// Writes `bytes` into a new file for the series of `path` and places it with `mode`; the error,
// and the name in `placed`.
int WriteNew(const fs::path& path, std::string_view bytes, mode_t mode, fs::path& placed) {
  FreeNameFile file;
  int error = file.Create(path).Code();
  if (error == 0) error = WriteAll(file.Get(), bytes).Code();
  if (error == 0) error = file.Place(mode, placed).Code();
  return error;
}

// What each kind of disk refuses: nothing; nameless files; and, as FAT does in one of three ways
// by its driver, nameless files, modes, owners, hard links and renames that keep a name.
struct DiskCase {
  const char* name;
  std::function<int(FileCall)> refuses;
};

std::vector<DiskCase> Disks() {
  std::vector<DiskCase> disks{
      {"an ordinary disk", [](FileCall) { return 0; }},
      {"a disk without nameless files",
       [](FileCall call) { return call == FileCall::OpenUnnamed ? EOPNOTSUPP : 0; }},
  };
  for (const int refusal : {ENOSYS, EPERM, EOPNOTSUPP}) {
    disks.push_back({"FAT", [refusal](FileCall call) {
                       switch (call) {
                         case FileCall::OpenUnnamed:
                           return EOPNOTSUPP;
                         case FileCall::RenameNoReplace:
                           return EINVAL;
                         case FileCall::Fchmod:
                         case FileCall::Fchown:
                         case FileCall::Link:
                         case FileCall::NameUnnamed:
                           return refusal;
                         default:
                           return 0;
                       }
                     }});
  }
  return disks;
}

// The file takes the first name no file has, on every disk, and a file already there keeps its
// contents; nothing else is left in the folder.
TEST(FreeNameFile, TakesTheFirstFreeNameAndReplacesNothing) {
  for (const DiskCase& disk : Disks()) {
    SCOPED_TRACE(disk.name);
    TempDir dir;
    const fs::path path = dir.path() / "mail.pdf";
    dir.Write("mail.pdf", "mine");
    dir.Write("mail(3).pdf", "mine too");
    InjectedFault fault([&](FileCall call, const fs::path&, int) { return disk.refuses(call); });
    fs::path placed;
    ASSERT_EQ(WriteNew(path, "first", 0666, placed), 0);
    EXPECT_EQ(placed, dir.path() / "mail(2).pdf");
    ASSERT_EQ(WriteNew(path, "second", 0666, placed), 0);
    EXPECT_EQ(placed, dir.path() / "mail(4).pdf");
    EXPECT_EQ(ReadFileBytes(dir.path() / "mail.pdf"), "mine");
    EXPECT_EQ(ReadFileBytes(dir.path() / "mail(2).pdf"), "first");
    EXPECT_EQ(ReadFileBytes(dir.path() / "mail(3).pdf"), "mine too");
    EXPECT_EQ(ReadFileBytes(dir.path() / "mail(4).pdf"), "second");
    EXPECT_EQ(Names(dir.path()),
              (std::set<std::string>{"mail.pdf", "mail(2).pdf", "mail(3).pdf", "mail(4).pdf"}));
  }
}

// The file gets the bits asked for less the umask, and is private until then.
TEST(FreeNameFile, GetsTheModeAskedForLessTheUmask) {
  TempDir dir;
  const mode_t mask = umask(022);
  fs::path placed;
  EXPECT_EQ(WriteNew(dir.path() / "a.pdf", "x", 0666, placed), 0);
  EXPECT_EQ(Stat(placed).st_mode & 07777, 0644u);
  EXPECT_EQ(WriteNew(dir.path() / "a.pdf", "x", 0600, placed), 0);
  EXPECT_EQ(Stat(placed).st_mode & 07777, 0600u);
  umask(mask);
}

// The contents are on the disk before the file takes its name, and the name after.
TEST(FreeNameFile, IsFlushedBeforeItIsNamed) {
  TempDir dir;
  std::vector<std::pair<FileCall, fs::path>> calls;
  InjectedFault fault([&](FileCall call, const fs::path& path, int) {
    calls.emplace_back(call, path);
    return 0;
  });
  fs::path placed;
  ASSERT_EQ(WriteNew(dir.path() / "a.pdf", "x", 0666, placed), 0);
  const auto at = [&](FileCall call) {
    for (size_t k = 0; k < calls.size(); ++k) {
      if (calls[k].first == call) return k;
    }
    return calls.size();
  };
  EXPECT_LT(at(FileCall::Fsync), at(FileCall::NameUnnamed));
  EXPECT_LT(at(FileCall::NameUnnamed), at(FileCall::SyncFolder));
  EXPECT_LT(at(FileCall::SyncFolder), calls.size());
}

// With every name taken, or a naming that fails, the file is gone and the names are kept.
TEST(FreeNameFile, AFailedPlacingLeavesNothing) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named);
    TempDir dir;
    const fs::path path = dir.path() / "a.pdf";
    std::set<std::string> names;
    for (int n = 1; n <= FreeNameFile::kLastNumber; ++n) {
      names.insert(NumberedName("a.pdf", n));
      dir.Write(NumberedName("a.pdf", n).string(), "mine");
    }
    InjectedFault fault([&](FileCall call, const fs::path&, int) {
      return named && call == FileCall::OpenUnnamed ? EOPNOTSUPP : 0;
    });
    fs::path placed;
    EXPECT_EQ(WriteNew(path, "x", 0666, placed), EEXIST);
    EXPECT_EQ(Names(dir.path()), names);
    fs::remove(path);
    names.erase("a.pdf");
    {
      InjectedFault failing([&](FileCall call, const fs::path&, int) {
        if (named && call == FileCall::OpenUnnamed) return EOPNOTSUPP;
        return call == FileCall::NameUnnamed || call == FileCall::Link ? EIO : 0;
      });
      EXPECT_EQ(WriteNew(path, "x", 0666, placed), EIO);
    }
    EXPECT_EQ(Names(dir.path()), names);
  }
}

}  // namespace
}  // namespace bextu

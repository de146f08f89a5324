/*
 * Looks at files and the kernel's read count, and runs steps in forked children. A child's memory
 * changes, recorded test failures included, are lost to the parent, which sees only the exit
 * status.
 */
#include "support/file_checks.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace bextu {

std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename());
  }
  return names;
}

struct stat Stat(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

int64_t BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  ADD_FAILURE() << "no rchar in /proc/self/io";
  return 0;
}

int AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
           const std::function<int()>& step) {
  const pid_t child = fork();
  if (child == 0) {
    // The user id goes last: once root is given up, the group calls would be refused.
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
      _exit(254);
    }
    // `_exit` skips the parent's inherited exit handlers and stream buffers; only the low 8 bits
    // arrive, so 256 reads as 0.
    _exit(step());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int WithinSeconds(const std::function<int()>& step) {
  const pid_t child = fork();
  if (child == 0) {
    // Unless the step handles SIGALRM, it kills the child, WIFEXITED is false and the caller gets
    // -1.
    alarm(10);
    _exit(step());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace bextu

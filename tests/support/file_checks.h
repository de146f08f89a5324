// Helpers of the file tests: what a folder holds, a file's status, the bytes the process read,
// faults injected into the file helpers' system calls, and steps run as another user.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_faults.h"

namespace bextu {

// The names in a folder, to see that nothing is left behind.
std::set<std::string> Names(const std::filesystem::path& dir);

// The status of `path` itself (a link is not followed); the test fails when there is none.
struct stat Stat(const std::filesystem::path& path);

// The bytes this process has read from files so far, as the kernel counts them (rchar): a test
// sees that a step read a large file no second time.
int64_t BytesReadByProcess();

// Installs a fault for the file helpers' system calls while it lives.
class InjectedFault {
 public:
  explicit InjectedFault(FileFault fault) { SetFileFault(std::move(fault)); }
  ~InjectedFault() { SetFileFault({}); }
  InjectedFault(const InjectedFault&) = delete;
  InjectedFault& operator=(const InjectedFault&) = delete;
};

// Runs `step` in a child process with the user id `uid`, the group id `gid` and the
// supplementary `groups`; the step's result, 254 when the child could not take on that user,
// -1 when it did not exit.
int AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
           const std::function<int()>& step);

// Runs `step` in a child process that is ended after ten seconds, so that a call that would wait
// for ever fails the test; the step's result, -1 when the child did not exit.
int WithinSeconds(const std::function<int()>& step);

}  // namespace bextu

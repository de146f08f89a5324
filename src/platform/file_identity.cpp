/*
 * Condenses stat results into identities that compare field by field.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace bextu {
namespace {

int64_t Nanoseconds(const timespec& t) {
  // Widened before multiplying, so a 32-bit time_t cannot overflow; 2 s and 5 ns give
  // 2,000,000,005.
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, static_cast<int64_t>(st.st_size), Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

}  // namespace bextu

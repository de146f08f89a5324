// ErrnoResult: what a wrapper of system calls returns.
#pragma once

namespace bextu {

// Success, or the errno of the system call that failed. It converts to no number, so that no
// caller compares it with -1 or takes it for a 16-bit status; Code() gives the errno where one is
// stored, passed on or shown.
class [[nodiscard]] ErrnoResult {
 public:
  // Success.
  constexpr ErrnoResult() = default;
  // The errno `code`; 0 is success.
  constexpr explicit ErrnoResult(int code) : code_(code) {}

  // True when a call failed.
  constexpr bool Failed() const { return code_ != 0; }
  // The errno, 0 on success.
  constexpr int Code() const { return code_; }

  friend constexpr bool operator==(ErrnoResult, ErrnoResult) = default;

 private:
  int code_ = 0;
};

}  // namespace bextu

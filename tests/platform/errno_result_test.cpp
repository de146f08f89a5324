#include "platform/errno_result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <concepts>

namespace bextu {
namespace {

// A system call's result is no number: comparing it with -1, or taking it for a status, does not
// compile.
static_assert(!std::equality_comparable_with<ErrnoResult, int>);
static_assert(!std::convertible_to<ErrnoResult, int>);
static_assert(!std::convertible_to<ErrnoResult, bool>);
static_assert(!std::convertible_to<int, ErrnoResult>);

TEST(ErrnoResultTest, SuccessIsNoErrnoAndAFailureKeepsItsErrno) {
  EXPECT_FALSE(ErrnoResult().Failed());
  EXPECT_EQ(ErrnoResult().Code(), 0);
  EXPECT_EQ(ErrnoResult(0), ErrnoResult());
  EXPECT_TRUE(ErrnoResult(ENOSPC).Failed());
  EXPECT_EQ(ErrnoResult(ENOSPC).Code(), ENOSPC);
}

}  // namespace
}  // namespace bextu

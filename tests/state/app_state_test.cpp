#include "state/app_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "paging/page_store.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

// A state record that ends with its page file still open (a test, or an end by an exception)
// gives the descriptor back.
TEST(AppStateTest, EndingTheStateClosesThePageFilesDescriptor) {
  TempDir dir;
  FakePlatform fake;
  int fd = -1;
  {
    AppState s{fake};
    s.tempDir = dir.folder();
    s.articleText = u"page\r\n";
    int16_t position = -1;
    ASSERT_EQ(CommitPage(s, position), 0);
    fd = PageStoreOf(s).file().Descriptor();
    ASSERT_GE(fd, 0);
    ASSERT_NE(fcntl(fd, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

}  // namespace
}  // namespace bextu

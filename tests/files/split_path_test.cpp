/*
 * Checks that SplitPath cuts after the last forward slash: the directory keeps that slash, so
 * splitDir and splitName joined give the path again. A backslash is no separator, and a path
 * without a slash is all name.
 */
#include "files/split_path.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "state/app_state.h"
#include "support/fake_platform.h"

namespace bextu {
namespace {

struct SplitCase {
  std::u16string path, dir, name;
};

TEST(SplitPathTest, SplitsAtTheLastSeparator) {
  FakePlatform fake;
  AppState s{fake};
  const SplitCase cases[] = {
      {u"/home/log/0601.log", u"/home/log/", u"0601.log"},
      {u"/0601.log", u"/", u"0601.log"},
      {u"0601.log", u"", u"0601.log"},
      {u"/home/log/", u"/home/log/", u""},
      {u"C:\\LOG\\0601.log", u"", u"C:\\LOG\\0601.log"},
      {u"", u"", u""},
  };
  for (const auto& c : cases) {
    SplitPath(s, c.path);
    EXPECT_EQ(s.splitDir, c.dir) << U16ToUtf8(c.path);
    EXPECT_EQ(s.splitName, c.name) << U16ToUtf8(c.path);
  }
}

}  // namespace
}  // namespace bextu

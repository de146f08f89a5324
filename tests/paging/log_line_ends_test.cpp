// LogLineReader::CrLfFollows: whether a line's bytes and its CR LF can be copied as one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "paging/log_lines.h"
#include "support/split_log.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

class LogLineEndsTest : public ::testing::TestWithParam<ReadThreads> {
 protected:
  // For each line of `log`, whether the reader said that CR LF follows its bytes; the bytes that
  // follow are checked to be CR LF then.
  std::vector<bool> CrLfFollows(const std::string& log) {
    temp.Write("log", log);
    LogLineReader reader(DecodeLogBlock, GetParam());
    EXPECT_EQ(reader.Open(temp.path() / "log").Code(), 0);
    std::vector<bool> follows;
    std::u16string_view line;
    std::string_view bytes;
    while (reader.Next(line, bytes)) {
      follows.push_back(reader.CrLfFollows());
      if (follows.back()) {
        EXPECT_EQ(std::string_view(bytes.data() + bytes.size(), 2), "\r\n");
      }
    }
    EXPECT_EQ(reader.Error(), 0);
    return follows;
  }

  TempDir temp;
};

TEST_P(LogLineEndsTest, CrLfFollowsTheLinesThatEndInIt) {
  const std::string log = "a\r\nb\nc\r\r\n\n\r\r\nFrom x\r\n\x82\xa0\r\nlast";
  std::vector<bool> expected;
  for (const LogLine<char>& line : SplitLog(std::string_view(log))) {
    expected.push_back(line.end == "\r\n");
  }
  EXPECT_EQ(CrLfFollows(log), expected);
}

TEST_P(LogLineEndsTest, ACrLfAstrideTwoBlocksIsNoCrLfThatFollows) {
  // Lines of 4 KiB with CR LF astride every 4 KiB boundary: a block cut after a CR holds its
  // line without the LF.
  std::string log = "a";
  const std::string line(4094, 'x');
  for (int i = 0; i < 1200; ++i) log += line + "\r\n";
  const std::vector<bool> follows = CrLfFollows(log);
  ASSERT_EQ(follows.size(), 1200u);
  size_t astride = 0;
  for (bool f : follows) astride += f ? 0 : 1;
  EXPECT_GT(astride, 0u);
  EXPECT_LT(astride, 100u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LogLineEndsTest,
                         ::testing::Values(ReadThreads::None, ReadThreads::Always));

}  // namespace
}  // namespace bextu

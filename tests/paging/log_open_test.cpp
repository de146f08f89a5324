// Opening a log: only a regular file is read, and the opening never waits (a pipe's opening
// would wait for a writer); a read that runs out of memory ends with its failure message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "paging/log_lines.h"
#include "paging_fixture.h"
#include "state/frm_article.h"
#include "view/log_paging.h"

namespace bextu {
namespace {

class LogOpenTest : public PagingTest {
 protected:
  // A FIFO named `name` in the test folder, with no writer.
  std::filesystem::path MakeFifo(const std::string& name) {
    const std::filesystem::path fifo = dir / name;
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    return fifo;
  }

  // A symbolic link named `name` in the test folder to `target`.
  std::filesystem::path MakeLink(const std::string& name, const std::filesystem::path& target) {
    const std::filesystem::path link = dir / name;
    std::filesystem::create_symlink(target, link);
    return link;
  }

  // Pages a log of eleven one-line articles into the empty document: 10 pages and one in the
  // buffer, so that the pager yields while it reads.
  int16_t ReadElevenPages(const std::string& name) {
    std::string log;
    for (int i = 0; i < 11; ++i) log += "From " + std::to_string(i) + "\r\nbody\r\n";
    WriteBytes(name, log);
    int16_t position = 0;
    return ReadLogFile(s, PathOf(name), position);
  }
};

TEST_F(LogOpenTest, TheReaderOpensOnlyARegularFileAndNeverWaits) {
  WriteBytes("a.log", "first\r\nsecond");
  struct Case {
    const char* name;
    std::filesystem::path path;
    int error;
  };
  const Case cases[] = {
      {"a FIFO without a writer", MakeFifo("fifo"), kNotARegularFile},
      {"a character device", "/dev/null", kNotARegularFile},
      {"a link to an endless device", MakeLink("zero.log", "/dev/zero"), kNotARegularFile},
      {"a folder", dir, EISDIR},
      {"a link to a FIFO", MakeLink("fifo.log", dir / "fifo"), kNotARegularFile},
      {"a link to a regular file", MakeLink("link.log", dir / "a.log"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogLineReader reader;
    ASSERT_EQ(reader.Open(c.path).Code(), c.error);
    std::vector<std::string> lines;
    std::u16string_view line;
    std::string_view bytes;
    while (reader.Next(line, bytes)) lines.emplace_back(bytes);
    EXPECT_EQ(reader.Error(), 0);
    const std::vector<std::string> expected =
        c.error == 0 ? std::vector<std::string>{"first", "second"} : std::vector<std::string>{};
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(LogOpenTest, OpeningOrReadingInAFifoFailsWithTheReadsMessageAndDiscardsTheDocument) {
  MakeFifo("fifo.log");
  for (const bool into : {false, true}) {
    SCOPED_TRACE(into ? "read into a document" : "opened");
    platform.messages.clear();
    if (into) {
      ASSERT_EQ(ReadElevenPages("other.log"), 0);
    }
    int16_t position = into ? s.lastPage : 0;
    EXPECT_EQ(ReadLogFile(s, PathOf("fifo.log"), position), -1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              PathOf("fifo.log") + u"の読み込みに失敗しました。" + DecimalText(kNotARegularFile));
    EXPECT_EQ(s.pageCount, 0);
    EXPECT_TRUE(PageFiles().empty());
    EXPECT_EQ(s.frmArticle.Pointer, MousePointer::Default);
  }
}

TEST_F(LogOpenTest, AnAllocationFailureWhileReadingEndsTheReadWithItsMessage) {
  // Into an empty document and into one with pages; the read fails in the middle.
  for (const bool into : {false, true}) {
    SCOPED_TRACE(into ? "read into a document" : "opened");
    platform.messages.clear();
    platform.onDoEvents = nullptr;
    if (into) {
      ASSERT_EQ(ReadElevenPages("other.log"), 0);
    }
    platform.onDoEvents = [](int) { throw std::bad_alloc(); };
    EXPECT_EQ(ReadElevenPages("test.log"), -1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              PathOf("test.log") + u"の読み込みに失敗しました。" + DecimalText(ENOMEM));
    EXPECT_EQ(s.pageCount, 0);
    EXPECT_TRUE(s.articleText.empty());
    EXPECT_TRUE(PageFiles().empty());
    EXPECT_EQ(s.frmArticle.Pointer, MousePointer::Default);
  }
}

}  // namespace
}  // namespace bextu

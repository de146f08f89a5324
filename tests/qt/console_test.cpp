/*
 * Checks the texts meant for a terminal: the replies to command line options, and lines whose
 * control characters are made readable. The option checks run in an empty temporary folder,
 * because a file named like an option changes the reply.
 */
#include "qt/console.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace bextu {
namespace {

TEST(Console, HelpAndVersionAnswerWhenNoFileHasTheirName) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The current folder belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));

  const std::optional<std::string> help = CommandLineReply("--help");
  ASSERT_TRUE(help.has_value());
  EXPECT_TRUE(help->starts_with("usage: bextu [LOG | --follow LOG]\n"));
  EXPECT_NE(help->find("  --follow LOG  page LOG and follow it as it grows\n"), std::string::npos);
  EXPECT_NE(help->find("bexTU.ini"), std::string::npos);
  EXPECT_NE(help->find("Shift-JIS or UTF-8"), std::string::npos);
  EXPECT_NE(help->find("bexTU.$00"), std::string::npos);
  EXPECT_EQ(CommandLineReply("--version"), "bexTU Version 2.03\n");
  // The whole command line has to match; more words, more letters or a short form get no reply.
  for (const char* other : {"", "a.log", "--help a.log", "--versions", "-h"}) {
    EXPECT_EQ(CommandLineReply(other), std::nullopt) << other;
  }
  // A log that happens to be called so is a log.
  QFile log(folder.filePath("--version"));
  // Opening for writing creates the file, and an empty one is enough.
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.close();
  EXPECT_EQ(CommandLineReply("--version"), std::nullopt);
  EXPECT_TRUE(CommandLineReply("--help").has_value());

  ASSERT_TRUE(QDir::setCurrent(before));
}

TEST(Console, NoticeShowsControlCharactersEscaped) {
  struct Case {
    std::u16string line;
    std::string shown;
  };
  // Backslashes are doubled to tell them from escapes. A lone surrogate stands for a raw byte:
  // 0xDCFF less 0xDC00 is shown as \xFF. The literal after \x9b is split because "31" would
  // otherwise be read as more hex digits.
  const Case cases[] = {
      {u"bextu: a.log: no such log file", "bextu: a.log: no such log file"},
      {u"\x1b]0;title\x07\x1b[2J.log", "\\x1B]0;title\\x07\\x1B[2J.log"},
      {u"a\nb\rc\td", "a\\nb\\rc\\td"},
      {u"\x7f\x9b"
       u"31m",
       "\\x7F\\u009B31m"},
      {u"ログ\\0601.log", "ログ\\\\0601.log"},
      {u"\xDCFF\xDC81.log", "\\xFF\\x81.log"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleLine(c.line), c.shown) << c.shown;
}

}  // namespace
}  // namespace bextu

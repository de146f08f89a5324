#include "paging/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/text.h"
#include "support/temp_dir.h"

namespace bextu {
namespace {

constexpr size_t kBlock = 1 << 20;  // the reader's read block

// A line as the reader gave it, and whether TakeLine handed it over.
struct ReadLine {
  std::string bytes;
  bool taken;
};

bool operator==(const ReadLine& a, const ReadLine& b) {
  return a.bytes == b.bytes && a.taken == b.taken;
}

void PrintTo(const ReadLine& l, std::ostream* os) {
  *os << "{" << l.bytes.size() << " bytes \"" << l.bytes.substr(0, 12) << "\", "
      << (l.taken ? "taken" : "copied") << "}";
}

class LogLinesTest : public ::testing::Test {
 protected:
  // Reads the file of `bytes` line by line, asking TakeLine for every line.
  std::vector<ReadLine> ReadAll(const std::string& bytes) {
    temp.Write("log", bytes);
    LogLineReader reader;
    EXPECT_EQ(reader.Open(temp.path() / "log"), 0);
    std::vector<ReadLine> lines;
    std::u16string_view line;
    std::string_view lineBytes;
    std::u16string takenText = u"old page";
    std::string takenBytes = "old page";
    while (reader.Next(line, lineBytes)) {
      const std::u16string text(line);
      const std::string copy(lineBytes);
      const char16_t* where = line.data();
      const char* whereBytes = lineBytes.data();
      const bool taken = reader.TakeLine(takenText, takenBytes);
      if (taken) {
        EXPECT_EQ(takenText, text);
        EXPECT_EQ(takenBytes, copy);
        // The line's own buffer, not a copy, with room for the line end the pager adds.
        EXPECT_EQ(takenText.data(), where);
        EXPECT_EQ(takenBytes.data(), whereBytes);
        EXPECT_GE(takenText.capacity(), takenText.size() + 2);
        EXPECT_GE(takenBytes.capacity(), takenBytes.size() + 2);
      }
      EXPECT_EQ(EncodeCp932(text), copy);
      lines.push_back({copy, taken});
    }
    EXPECT_EQ(reader.Error(), 0);
    return lines;
  }

  TempDir temp;
};

TEST_F(LogLinesTest, ALineLongerThanABlockIsHandedOverWholeAndTheRestFollows) {
  const std::string big(kBlock + 10, 'x');
  const std::string kana = "\x82\xa0";
  std::string kanaLine;
  while (kanaLine.size() <= kBlock) kanaLine += kana;
  struct Case {
    const char* name;
    std::string log;
    std::vector<ReadLine> lines;
  };
  const Case cases[] = {
      {"short lines only", "a\r\nb\nc", {{"a", false}, {"b", false}, {"c", false}}},
      {"long lines between short ones",
       "a\r\n" + big + "\r\nb\r\n" + big + "\r\n",
       {{"a", false}, {big, true}, {"b", false}, {big, true}}},
      {"a line just shorter than a block",
       std::string(kBlock - 3, 'y') + "\r\n" + big + "\r\nz\n",
       {{std::string(kBlock - 3, 'y'), false}, {big, true}, {"z", false}}},
      {"long line at the end without line end", "a\r\n" + big, {{"a", false}, {big, true}}},
      {"two long lines in a row",
       big + "\r" + kana + big + "\n\n",
       {{big, true}, {kana + big, true}, {"", false}}},
      {"long line of double-byte characters", kanaLine + "\r\n", {{kanaLine, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.log), c.lines);
  }
}

}  // namespace
}  // namespace bextu

#include "paging/separator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"

namespace bextu {
namespace {

struct MatchCase {
  std::u16string pattern;
  std::u16string line;
  int16_t result;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << "pattern \"" << U16ToUtf8(c.pattern) << "\" line \"" << U16ToUtf8(c.line) << "\"";
}

class MatchSeparatorTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchSeparatorTest, GivesTheResult) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchSeparator(c.line, c.pattern), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    PatternLanguage, MatchSeparatorTest,
    ::testing::Values(
        // The built-in pattern: a blank matches a run of blanks and full-width blanks.
        MatchCase{u"From ", u"From  someone", 1}, MatchCase{u"From ", u"From　someone", 1},
        MatchCase{u"From ", u"From \u3000 \u3000x", 1}, MatchCase{u"From ", u"From", 0},
        MatchCase{u"From ", u"from someone", 0}, MatchCase{u"From ", u"From:someone", 0},
        MatchCase{u"From ", u"From\tsomeone", 0},
        // A full-width blank in the pattern matches either blank too.
        MatchCase{u"A　B", u"A B", 1}, MatchCase{u"A　B", u"A　　B", 1},
        // Runs of digits and letters.
        MatchCase{u"$n/$n", u"12/34 ok", 1}, MatchCase{u"$n/$n", u"/34", 0},
        MatchCase{u"$n/$n", u"１２/34", 0}, MatchCase{u"$N-", u"2024-", 1},
        MatchCase{u"$A$a", u"Re", 1}, MatchCase{u"$A$a", u"RE", 0}, MatchCase{u"$A$a", u"re", 0},
        MatchCase{u"$a:", u"abc:", 1}, MatchCase{u"$a:", u"aBc:", 0},
        // Header counts.
        MatchCase{u"From $l3", u"From abc", 4}, MatchCase{u"From $l3", u"From ", 0},
        MatchCase{u"X$L9", u"Xy", 10}, MatchCase{u"X$l1rest never read", u"Xy", 2},
        MatchCase{u"Date$l0", u"Date: x", -1}, MatchCase{u"Date$l0", u"Dat", 0},
        MatchCase{u"D$lx", u"Dx", -1}, MatchCase{u"D$l", u"Dx", 1}, MatchCase{u"D$l", u"D", 0},
        // Characters that are no escape letter are skipped and the escape stays open.
        MatchCase{u"$x", u"a", 1}, MatchCase{u"$x", u"", 0}, MatchCase{u"$x$n", u"$n", 1},
        MatchCase{u"$$n", u"$n", 1}, MatchCase{u"$x$n", u"$1", 0}, MatchCase{u"$xyn", u"12", 1},
        MatchCase{u"$$", u"$5", 1}, MatchCase{u"$$", u"5$", 0},
        // A trailing escape has no effect, but needs a character left in the line.
        MatchCase{u"ab$", u"abc", 1}, MatchCase{u"ab$", u"ab", 0},
        // Exact comparison of other characters.
        MatchCase{u"＞", u"＞引用", 1}, MatchCase{u"＞", u">引用", 0},
        MatchCase{u"---", u"---- cut", 1}, MatchCase{u"---", u"--", 0},
        // Empty pattern or line.
        MatchCase{u"", u"anything", 0}, MatchCase{u"From ", u"", 0}));

// Every text of up to `length` units over `alphabet`, the empty one first.
std::vector<std::u16string> AllTexts(std::u16string_view alphabet, size_t length) {
  std::vector<std::u16string> texts{u""};
  for (size_t from = 0; from < texts.size(); ++from) {
    if (texts[from].size() == length) continue;
    for (char16_t c : alphabet) texts.push_back(texts[from] + c);
  }
  return texts;
}

TEST(SeparatorPatternTest, TheFirstUnitTestPassesExactlyTheLinesThatMayMatch) {
  // Each special unit of the pattern language, a unit of each class that is none, and units of
  // no class: every pattern of up to 3 units against every line of up to 3.
  const std::u16string_view alphabet = u" \u3000$nNaAlL019xB-＞";
  const std::vector<std::u16string> patterns = AllTexts(alphabet, 3);
  const std::vector<std::u16string> lines = AllTexts(alphabet, 3);
  for (const std::u16string& pattern : patterns) {
    const SeparatorPattern compiled(pattern);
    std::u16string passed;   // first units of the lines that pass the test
    std::u16string matched;  // first units of the lines that the pattern matches
    for (const std::u16string& line : lines) {
      const int16_t result = MatchSeparator(line, pattern);
      ASSERT_EQ(compiled.Match(line), result);
      const bool may = compiled.MaySeparate(line);
      if (!may) {
        ASSERT_EQ(result, 0) << U16ToUtf8(pattern) << " / " << U16ToUtf8(line);
      }
      if (may && line.size() == 1) passed += line;
      if (result != 0 && matched.find(line[0]) == std::u16string::npos) matched += line[0];
    }
    // The test passes no more than it must, but for a pattern that matches nothing: the empty
    // one, or one whose run takes what the next part needs ("  ", "$n1").
    if (matched.empty()) continue;
    std::sort(passed.begin(), passed.end());
    std::sort(matched.begin(), matched.end());
    EXPECT_EQ(U16ToUtf8(passed), U16ToUtf8(matched)) << "pattern " << U16ToUtf8(pattern);
  }
}

TEST(SeparatorPatternTest, TheFirstUnitTestCoversEveryUnitOfItsClass) {
  struct Case {
    std::u16string pattern;
    char16_t low, high;  // the units that pass, or low > high for every unit
  };
  const Case cases[] = {
      {u"From ", u'F', u'F'}, {u"$n:", u'0', u'9'},  {u"$x$N", u'$', u'$'}, {u"$xyN", u'0', u'9'},
      {u"$a", u'a', u'z'},    {u"$A", u'A', u'Z'},   {u"$$", u'$', u'$'},   {u"$l2", 1, 0},
      {u"$x", 1, 0},          {u"＞", u'＞', u'＞'},
  };
  for (const Case& c : cases) {
    const SeparatorPattern compiled(c.pattern);
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
      const std::u16string line(1, static_cast<char16_t>(u));
      const bool expected = c.low > c.high || (u >= c.low && u <= c.high);
      ASSERT_EQ(compiled.MaySeparate(line), expected)
          << U16ToUtf8(c.pattern) << " " << static_cast<int>(u);
    }
  }
  // A blank passes both blanks.
  const SeparatorPattern blank(u"　x");
  for (char16_t u : {u' ', u'\u3000'}) EXPECT_TRUE(blank.MaySeparate(std::u16string(1, u)));
  EXPECT_FALSE(blank.MaySeparate(u"x"));
  EXPECT_FALSE(blank.MaySeparate(u""));
}

}  // namespace
}  // namespace bextu

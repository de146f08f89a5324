#include "paging/separator.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace bextu

/*
 * Checks Pattern, which compiles a regular expression or a literal and looks for its first match
 * in UTF-16 text. A caller builds the pattern, asks ok() and then calls Find, whose result is
 * Found, None or Stopped. Match offsets and lengths count UTF-16 units, while the position in a
 * pattern error counts characters from 1. The cases cover line ends, surrogates, units that are no
 * character, and patterns whose backtracking has to be cut off.
 */
#include "search/pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace bextu {
namespace {

using Result = PatternMatch::Result;

// The offset and length are compared only when the result is Found; the cases that expect None
// carry zeros there.
struct MatchCase {
  const char* name;
  std::u16string pattern;
  std::u16string text;
  Result result;
  size_t offset;
  size_t length;
};

TEST(PatternTest, MatchesUtf16TextByLineWithOffsetsInUnits) {
  // Units by position: "From 1" is 0 to 5, its CR LF 6 and 7, the hiragana 8 to 10, the kanji 11
  // and 12, the katakana 13 to 15, the next CR LF 16 and 17. The last line starts at 18 and its
  // "2" is unit 23.
  const std::u16string page = u"From 1\r\nあいう電子メール\r\n漢字かな 2\r\n";
  const MatchCase cases[] = {
      {"a literal", u"電子", page, Result::Found, 11, 2},
      {"kana then a literal", u"[ぁ-ん]{3}電子", page, Result::Found, 8, 5},
      {"a kanji run", u"\\p{Han}+", page, Result::Found, 11, 2},
      {"katakana", u"\\p{Katakana}+", page, Result::Found, 13, 3},
      {"a line's start", u"^漢字", page, Result::Found, 18, 2},
      {"not a line's start", u"^電子", page, Result::None, 0, 0},
      {"a line's end before CR LF", u"2$", page, Result::Found, 23, 1},
      {"a dot stops at CR LF", u"ル.漢", page, Result::None, 0, 0},
      {"a line end is matched as CR LF", u"ル\\r\\n漢", page, Result::Found, 15, 4},
      {"ASCII case folding", u"(?i)from", page, Result::Found, 0, 4},
      {"case is distinct without it", u"from", page, Result::None, 0, 0},
      {"a surrogate pair is one character", u"a.b", u"xa\U0001F600b", Result::Found, 1, 4},
      {"a match of nothing", u"x*", page, Result::Found, 0, 0},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern pattern(c.pattern);
    // The message is UTF-16 and is narrowed unit by unit for the log, which keeps ASCII text
    // readable.
    ASSERT_TRUE(pattern.ok()) << std::string(pattern.error().message.begin(),
                                             pattern.error().message.end());
    const PatternMatch match = pattern.Find(c.text);
    EXPECT_EQ(match.result, c.result);
    if (c.result == Result::Found) {
      EXPECT_EQ(match.offset, c.offset);
      EXPECT_EQ(match.length, c.length);
    }
  }
}

// Bytes that were not text come back as U+DC80..U+DCFF: the rest of such a text is still
// searched, and no match takes in such a unit.
TEST(PatternTest, ATextWithUnitsThatAreNoCharacterIsSearched) {
  const std::u16string text = u"a\xDCFF\xDC81 b 電子\r\n";
  Pattern literal(u"電子");
  EXPECT_EQ(literal.Find(text).result, Result::Found);
  // The two stray units count in the offset: a is 0, they are 1 and 2, then blank, b and blank, so
  // the kanji start at 6.
  EXPECT_EQ(literal.Find(text).offset, 6u);
  Pattern across(u"a..");
  // The first dot would have to take the stray unit at 1, so there is no match at all.
  EXPECT_EQ(across.Find(text).result, Result::None);
  Pattern rest(u"b.*$");
  const PatternMatch line = rest.Find(text);
  EXPECT_EQ(line.result, Result::Found);
  EXPECT_EQ(line.offset, 4u);
  // The match runs from b over the blank and both kanji, and stops before CR LF.
  EXPECT_EQ(line.length, 4u);
  Pattern whole(u"^.*$");  // the line's start is before a unit that no match takes in
  EXPECT_EQ(whole.Find(text).result, Result::None);
}

// A literal finds what a search unit by unit finds, at the same offset, whatever the units are:
// metacharacters, lone surrogates, bytes that were no character, CR LF, repeats of a prefix.
TEST(PatternTest, ALiteralFindsWhatAUnitByUnitSearchFinds) {
  // The high and low surrogate can fall side by side as a whole pair or stay alone. The capital A
  // and the full-width b would reveal any folding of case or width.
  const char16_t alphabet[] = {u'a',      u'b',      u'.',      u'*',  u'(',
                               u'\\',     u'\r',     u'\n',     u'あ', u'\xD83D',
                               u'\xDE00', u'\xDC80', u'\xDCFF', u'A',  u'ｂ'};
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 random(32);
  std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
  const auto make = [&](size_t length) {
    std::u16string text;
    for (size_t i = 0; i < length; ++i) text += alphabet[pick(random)];
    return text;
  };
  // A needle has at least one unit, so the empty needle is not covered here.
  std::uniform_int_distribution<size_t> needleLength(1, 4);
  for (int round = 0; round < 3000; ++round) {
    // Text lengths run from 0 to 199 and each comes up 15 times, so empty texts and texts shorter
    // than the needle are included.
    const std::u16string text = make(round % 200);
    const std::u16string needle = make(needleLength(random));
    Pattern literal(needle, Pattern::Kind::Literal);
    ASSERT_TRUE(literal.ok());
    const PatternMatch match = literal.Find(text);
    // The plain string search is the reference. It compares units, so a lone low surrogate is also
    // found inside a whole pair: DE00 in "a D83D DE00" is at offset 2.
    const size_t expected = text.find(needle);
    ASSERT_EQ(match.result == Result::Found, expected != std::u16string::npos) << round;
    if (expected != std::u16string::npos) {
      ASSERT_EQ(match.offset, expected) << round;
      ASSERT_EQ(match.length, needle.size()) << round;
    }
  }
}

TEST(PatternTest, AWrongPatternSaysWhereInCharactersAndWhy) {
  Pattern pattern(u"電子(メール");
  ASSERT_FALSE(pattern.ok());
  EXPECT_EQ(pattern.error().character, 7);  // past the end of six characters
  EXPECT_FALSE(pattern.error().message.empty());
  // A pattern that failed to compile can still be searched with; it finds nothing, even in a text
  // equal to the pattern.
  EXPECT_EQ(pattern.Find(u"電子(メール").result, Result::None);
  Pattern pair(u"\U0001F600[");
  ASSERT_FALSE(pair.ok());
  // The emoji is two units but one character, so the place past the end is 3; counting units would
  // give 4.
  EXPECT_EQ(pair.error().character, 3);
  const PatternError error{12, u"missing closing parenthesis"};
  EXPECT_EQ(PatternErrorText(error),
            u"正規表現に誤りがあります（12文字目）：missing closing parenthesis");
}

// Patterns that backtrack without end stop at the limit instead of hanging or overflowing.
TEST(PatternTest, HostilePatternsStopOnALongText) {
  // The closing b keeps $ from holding after the run of a, so the matcher is driven to try the
  // many ways of splitting the run.
  const std::u16string as = std::u16string(8000, u'a') + u"b";
  std::u16string lines;
  for (int i = 0; i < 400; ++i) lines += u"ああああああああああああああああああああ\r\n";
  const struct {
    const char* name;
    std::u16string pattern;
    const std::u16string& text;
  } cases[] = {
      {"nested repeats", u"(a+)+$", as},
      {"alternatives of a repeat", u"(a|aa)+$", as},
      {"any unit up to a missing end", u"(?:.|\\n)*Y", lines},
      {"nested repeats over lines", u"(?:(?:.|\\r|\\n)*)*Y", lines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern pattern(c.pattern);
    ASSERT_TRUE(pattern.ok());
    const Result result = pattern.Find(c.text).result;
    // Both results are accepted, since the matcher may rule out a match before it reaches the
    // limit.
    EXPECT_TRUE(result == Result::Stopped || result == Result::None);
  }
  Pattern nested(u"(a+)+$");
  // This pattern has to reach the limit, which shows that Stopped is really reported and not
  // turned into None.
  EXPECT_EQ(nested.Find(as).result, Result::Stopped);
}

}  // namespace
}  // namespace bextu

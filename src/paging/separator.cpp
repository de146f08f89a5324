#include "paging/separator.h"

namespace bextu {
namespace {

constexpr char16_t kFullWidthBlank = u'\u3000';

bool IsBlank(char16_t c) {
  return c == u' ' || c == kFullWidthBlank;
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsLower(char16_t c) {
  return c >= u'a' && c <= u'z';
}
bool IsUpper(char16_t c) {
  return c >= u'A' && c <= u'Z';
}

// Advances i past a run of characters of one class; false when the run is empty.
template <typename Pred>
bool TakeRun(std::u16string_view line, size_t& i, Pred pred) {
  size_t start = i;
  while (i < line.size() && pred(line[i])) ++i;
  return i > start;
}

enum class Mode { Literal, Escape, Count };

}  // namespace

int16_t MatchSeparator(std::u16string_view line, std::u16string_view pattern) {
  if (line.empty() || pattern.empty()) return 0;
  size_t i = 0;
  Mode mode = Mode::Literal;
  for (char16_t c : pattern) {
    // A line used up before the pattern is no match; this also keeps the read of line[i] in range.
    if (i >= line.size()) return 0;
    char16_t d = line[i];
    switch (mode) {
      case Mode::Literal:
        if (c == u'$') {
          mode = Mode::Escape;
        } else if (IsBlank(c)) {
          // One pattern blank takes the whole run, halfwidth and full-width mixed, so a second
          // blank right after it fails.
          if (!TakeRun(line, i, IsBlank)) return 0;
        } else {
          if (d != c) return 0;
          ++i;
        }
        break;
      case Mode::Escape:
        switch (c) {
          case u'n':
          case u'N':
            // The run is greedy: "$n5" fails on "125", since the digits are all taken before the 5
            // is compared.
            if (!TakeRun(line, i, IsDigit)) return 0;
            mode = Mode::Literal;
            break;
          case u'a':
            if (!TakeRun(line, i, IsLower)) return 0;
            mode = Mode::Literal;
            break;
          case u'A':
            if (!TakeRun(line, i, IsUpper)) return 0;
            mode = Mode::Literal;
            break;
          case u'l':
          case u'L':
            mode = Mode::Count;
            break;
          case u'$':
            if (d != u'$') return 0;
            ++i;
            mode = Mode::Literal;
            break;
          default:
            break;  // not an escape letter: skipped, the escape stays open
        }
        break;
      case Mode::Count:
        // "$l3" gives 4, that is 3 header lines; pattern characters after the digit are not read.
        if (c >= u'1' && c <= u'9') return static_cast<int16_t>(c - u'0' + 1);
        return -1;
    }
  }
  return 1;
}

SeparatorPattern::FirstUnits SeparatorPattern::FirstUnitsOf(std::u16string_view pattern) {
  // The first unit is tested by the pattern's first part that reads the line; before it the
  // pattern may open escapes and skip what is no escape letter. A header count reached first, or
  // the pattern's end, gives a result for any line.
  const auto within = [](char16_t low, char16_t high) {
    return FirstUnits{low, static_cast<char16_t>(high - low), low};
  };
  bool escape = false;
  for (char16_t c : pattern) {
    if (!escape) {
      if (c == u'$') {
        escape = true;
        continue;
      }
      if (IsBlank(c)) return FirstUnits{u' ', 0, kFullWidthBlank};
      return within(c, c);
    }
    switch (c) {
      case u'n':
      case u'N':
        return within(u'0', u'9');
      case u'a':
        return within(u'a', u'z');
      case u'A':
        return within(u'A', u'Z');
      case u'l':
      case u'L':
        return FirstUnits{};
      case u'$':
        return within(u'$', u'$');
      default:
        break;
    }
  }
  return FirstUnits{};
}

SeparatorPattern::SeparatorPattern(std::u16string_view pattern)
    : pattern_(pattern), first_(FirstUnitsOf(pattern)) {}

}  // namespace bextu

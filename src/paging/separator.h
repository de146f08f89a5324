// The separator patterns of the nets: does a line begin a new page?
#pragma once

#include <cstdint>
#include <string_view>

namespace bextu {

// Tests `line` against `pattern`: 0 no match, 1 match, 2..10 match with (result - 1) header
// lines following, -1 when the pattern's header count is not a digit 1..9.
[[nodiscard]] int16_t MatchSeparator(std::u16string_view line, std::u16string_view pattern);

// A pattern with a cheap test of a line's first unit, passed by every line that the pattern
// matches (or finds a bad header count in), so that most lines need no MatchSeparator. It views
// the pattern, which must outlive it.
class SeparatorPattern {
 public:
  // The empty pattern, which matches no line.
  SeparatorPattern() = default;
  explicit SeparatorPattern(std::u16string_view pattern);

  // False only for a line that MatchSeparator(line, pattern) gives 0.
  bool MaySeparate(std::u16string_view line) const {
    if (line.empty()) return false;
    const char16_t c = line[0];
    return static_cast<char16_t>(c - first_.low) <= first_.span || c == first_.also;
  }

  // MatchSeparator(line, pattern).
  [[nodiscard]] int16_t Match(std::u16string_view line) const {
    return MatchSeparator(line, pattern_);
  }

 private:
  // The first units of the lines that may match: low .. low + span, and also.
  struct FirstUnits {
    char16_t low = 0;
    char16_t span = 0xFFFF;
    char16_t also = 0;
  };

  // The first units that the lines `pattern` matches can have.
  static FirstUnits FirstUnitsOf(std::u16string_view pattern);

  std::u16string_view pattern_;
  FirstUnits first_;
};

}  // namespace bextu

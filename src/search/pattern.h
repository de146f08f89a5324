// Pattern: a regular expression for searching the pages, compiled by PCRE2's 16-bit library
// (with JIT where the machine has it) for the pages' UTF-16 text. ^ and $ hold at every line
// (CR LF ends a line); a unit that is no character (a byte that was not text, U+DC80..U+DCFF) is
// matched by nothing and leaves the rest of its page searchable. Each search of a text has a
// match limit and a JIT stack of its own, so that no pattern hangs or overflows on a long page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bextu {

// Why a pattern does not compile: the character (from 1) where the library stopped, and its text.
struct PatternError {
  int32_t character = 0;
  std::u16string message;
};

// The outcome of one search of a text.
struct PatternMatch {
  enum class Result : int16_t { None, Found, Stopped };  // Stopped: a limit ran out
  Result result = Result::None;
  size_t offset = 0;  // of the match, in UTF-16 units from the start of the text
  size_t length = 0;  // in UTF-16 units; 0 for a match of nothing
};

class Pattern {
 public:
  // How the text of a pattern is read.
  enum class Kind : int16_t {
    Regex,    // a regular expression (PCRE2 syntax, UTF-16)
    Literal,  // a string that matches exactly, unit by unit, whatever units it holds
  };

  // Compiles `text`; ok() says whether it compiled, error() why not.
  explicit Pattern(std::u16string_view text, Kind kind = Kind::Regex);
  ~Pattern();
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  [[nodiscard]] bool ok() const;
  // Where and why the pattern is wrong; empty when it compiled.
  const PatternError& error() const;
  // The first match in `text`, or None, or Stopped when a limit ran out first.
  PatternMatch Find(std::u16string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PatternError error_;
};

// The failure box's text for a wrong pattern: where (in characters) and the library's reason.
std::u16string PatternErrorText(const PatternError& error);

}  // namespace bextu

// A log's lines as the reader gives them, for tests to compare with: CR LF, CR and LF end a
// line, and a last line without an end is one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bextu {

template <typename Char>
struct LogLine {
  std::basic_string<Char> text;  // without its end
  std::basic_string<Char> end;   // CR LF, CR, LF, or empty for a last line without one
};

// The lines of `log`, bytes or text.
template <typename Char>
std::vector<LogLine<Char>> SplitLog(std::basic_string_view<Char> log) {
  std::vector<LogLine<Char>> lines;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = start;
    while (end < log.size() && log[end] != Char('\r') && log[end] != Char('\n')) ++end;
    size_t next = end;
    if (next < log.size()) ++next;
    if (end < log.size() && log[end] == Char('\r') && next < log.size() &&
        log[next] == Char('\n')) {
      ++next;
    }
    lines.push_back({std::basic_string<Char>(log.substr(start, end - start)),
                     std::basic_string<Char>(log.substr(end, next - end))});
    start = next;
  }
  return lines;
}

}  // namespace bextu

// The separator matcher on any pattern and any line: no crash, a result in its range, and no
// result but 0 for a line that the pattern's first-unit test turns away.
#include <cstdlib>

#include "fuzz_support.h"
#include "paging/separator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string units = bextu::fuzz::Units(data, size);
  // The first unit says where the pattern ends and the line begins.
  const auto [pattern, line] = bextu::fuzz::SplitAtFirstUnit(units);
  const int16_t result = bextu::MatchSeparator(line, pattern);
  if (result < -1 || result > 10) std::abort();
  const bextu::SeparatorPattern compiled(pattern);
  if (compiled.Match(line) != result) std::abort();
  if (!compiled.MaySeparate(line) && result != 0) std::abort();
  return 0;
}

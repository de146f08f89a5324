// The separator patterns of the nets: does a line begin a new page?
#pragma once

#include <cstdint>
#include <string_view>

namespace bextu {

// Tests `line` against `pattern`: 0 no match, 1 match, 2..10 match with (result - 1) header
// lines following, -1 when the pattern's header count is not a digit 1..9.
[[nodiscard]] int16_t MatchSeparator(std::u16string_view line, std::u16string_view pattern);

}  // namespace bextu

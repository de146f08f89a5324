// Text of the program's text boxes in the form a line-based text widget uses: the program keeps
// CR LF line ends, the widget one "\n" per line. Offsets are UTF-16 units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bextu {

// The program's text with every CR LF turned into "\n"; a lone CR or LF stays as it is.
std::u16string ToDisplayText(std::u16string_view text);
// A widget's text with every "\n" turned into CR LF.
std::u16string FromDisplayText(std::u16string_view display);
// The offset in ToDisplayText(text) of `offset` in `text`; inside a CR LF it is that line end.
int32_t ToDisplayOffset(std::u16string_view text, int32_t offset);
// The offset in FromDisplayText(display) of `offset` in `display`.
int32_t FromDisplayOffset(std::u16string_view display, int32_t offset);

}  // namespace bextu

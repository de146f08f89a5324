/*
 * Converts text and caret offsets between CR LF and "\n" line ends, each offset function counting
 * the same line ends its text function changes. Offsets outside the text are clamped to its ends.
 */
#include "platform/display_text.h"

#include <algorithm>
#include <cstddef>

namespace bextu {

std::u16string ToDisplayText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the CR is dropped; the next pass copies the LF.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

std::u16string FromDisplayText(std::u16string_view display) {
  std::u16string out;
  out.reserve(display.size() + display.size() / 16);
  for (char16_t c : display) {
    if (c == u'\n') out.push_back(u'\r');
    out.push_back(c);
  }
  return out;
}

int32_t ToDisplayOffset(std::u16string_view text, int32_t offset) {
  const size_t end = std::min(static_cast<size_t>(std::max(offset, 0)), text.size());
  int32_t removed = 0;
  for (size_t i = 0; i < end; ++i) {
    // The test looks past the offset: in "a\r\nb" offset 2, between CR and LF, gives 2 - 1 = 1,
    // the place of the "\n".
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++removed;
  }
  return static_cast<int32_t>(end) - removed;
}

int32_t FromDisplayOffset(std::u16string_view display, int32_t offset) {
  const size_t end = std::min(static_cast<size_t>(std::max(offset, 0)), display.size());
  // Each "\n" before the offset adds one unit: in "a\nb" offset 2 becomes 3.
  const auto lines =
      std::count(display.begin(), display.begin() + static_cast<std::ptrdiff_t>(end), u'\n');
  return static_cast<int32_t>(end + static_cast<size_t>(lines));
}

}  // namespace bextu

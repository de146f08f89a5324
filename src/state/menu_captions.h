// The captions of a menu array, given in order as the design lists them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/controls.h"

namespace bextu {

// Gives items[i] the caption captions[i]; "-" makes a separator.
template <std::size_t N>
void SetCaptions(std::array<MenuItem, N>& items, const std::u16string_view (&captions)[N]) {
  for (std::size_t i = 0; i < N; ++i) items[i].Caption = captions[i];
}

}  // namespace bextu

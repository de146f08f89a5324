#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "state/app_state.h"

namespace bextu {

// Empties `box`'s list and gives it the used names of `nets` in index order.
void FillNetNames(ComboBox& box, const NetTable& nets);

// The index of the first net of `nets` called `name`, if any.
std::optional<int16_t> NetIndex(const NetTable& nets, const std::u16string& name);

}  // namespace bextu

// Splitting a chosen path into its folder and file name.
#pragma once

#include <string_view>

namespace bextu {

struct AppState;

// Splits a path at its last folder separator into splitDir (with the separator) and splitName.
void SplitPath(AppState& s, std::u16string_view path);

}  // namespace bextu

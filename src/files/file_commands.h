// The File menu's commands that work on files.
#pragma once

#include <cstdint>

namespace bextu {

struct AppState;

// Runs the File menu's entry `index` when it is open, save, save as, append clipped pages or
// read into; other entries do nothing here.
void RunFileCommand(AppState& s, int16_t index);

}  // namespace bextu

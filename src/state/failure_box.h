// The standard message boxes of the program.
#pragma once

#include <string_view>

namespace bextu {

struct AppState;

// The failure box: exclamation icon, OK button, title "bexTU:メッセージ".
void ShowFailure(AppState& s, std::u16string_view text);

// The program's own code for a step that reported failure.
constexpr int kStepFailed = 32766;

}  // namespace bextu

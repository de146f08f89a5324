// Moving between pages and clipping them: the eight moves of the navigation strip and the keys.
#pragma once

#include <cstdint>

namespace bextu {

struct AppState;

// The moves, which are also the indexes of the navigation buttons Arrow(0)..Arrow(7).
namespace Move {
constexpr int16_t BackFive = 0;
constexpr int16_t Previous = 1;
constexpr int16_t Next = 2;
constexpr int16_t ForwardFive = 3;
constexpr int16_t Stop = 4;
constexpr int16_t PreviousClip = 5;
constexpr int16_t NextClip = 6;
constexpr int16_t ToggleClip = 7;
}  // namespace Move

// Carries out one move (0..7) after writing back a pending edit; docState is kept.
void MovePage(AppState& s, int16_t move);

// In the header list: makes the page whose entry holds the caret of txtTitle the current page.
void PickPageAtCaret(AppState& s);

}  // namespace bextu

// Qt's keys, modifiers and mouse buttons as the codes of the models' key and mouse events.
#pragma once

#include <QKeyEvent>
#include <Qt>
#include <cstdint>

namespace bextu {

// The model's key code of a Qt key, or 0 for a key the program has no code for.
int16_t KeyCode(int qtKey);
// The shift bits (Shift 1, Ctrl 2, Alt 4) of Qt's modifiers.
int16_t ShiftCode(Qt::KeyboardModifiers modifiers);
// The model's mouse button code (left 1, right 2, middle 4), or 0.
int16_t ButtonCode(Qt::MouseButton button);
// True for a key pressed with Ctrl or Alt that carries a printable character: such a chord is a
// command or nothing, never text that a box types.
bool IsChordWithText(const QKeyEvent& key);

}  // namespace bextu

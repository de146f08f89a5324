/*
 * Translates Qt's keys, modifiers and mouse buttons into the models' integer codes without keeping
 * any state. A key or button that has no code gives 0, so callers can test for it.
 */
#include "qt/key_codes.h"

#include <algorithm>

#include "platform/controls.h"

namespace bextu {

int16_t KeyCode(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    // Function keys are consecutive, so F5 becomes Key::F1 + 4.
    return static_cast<int16_t>(Key::F1 + (qtKey - Qt::Key_F1));
  }
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
    // Qt numbers digits and letters by their ASCII capitals, so A passes through as 65 with or
    // without Shift.
    return static_cast<int16_t>(qtKey);
  }
  switch (qtKey) {
    case Qt::Key_Backspace:
      return Key::Back;
    case Qt::Key_Return:
    // Key_Enter is the keypad's key; the model gets one code for both.
    case Qt::Key_Enter:
      return Key::Return;
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Delete:
      return Key::Delete;
    default:
      return 0;
  }
}

int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
  // The bits add up, so Ctrl+Shift gives 3; other modifiers, such as Meta, are dropped.
  int16_t code = 0;
  if (modifiers & Qt::ShiftModifier) code |= Key::ShiftMask;
  if (modifiers & Qt::ControlModifier) code |= Key::CtrlMask;
  if (modifiers & Qt::AltModifier) code |= Key::AltMask;
  return code;
}

int16_t ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

// The modifier alone is not enough: text that is empty or holds only control characters gives
// false, so such a chord can still reach a box's own commands.
bool IsChordWithText(const QKeyEvent& key) {
  if (!(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  const QString text = key.text();
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace bextu

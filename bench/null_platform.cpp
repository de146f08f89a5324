/*
 * Keeps each message's text in lastMessage for a failure report and answers at once, so no run
 * waits for a user.
 */
#include "null_platform.h"

namespace bextu {

Answer NullPlatform::MessageBox(std::u16string_view text, Buttons buttons, Icon,
                                std::u16string_view) {
  lastMessage = std::u16string(text);
  if (buttons == Buttons::YesNoDefaultNo) return Answer::No;  // the default button
  return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

}  // namespace bextu

// The fonts the program names, mapped to faces installed here.
#pragma once

#include <QFont>

#include "platform/controls.h"

namespace bextu {

// Maps "Terminal" to a monospaced CJK face and "ＭＳ Ｐゴシック" to a proportional CJK gothic,
// and gives the application that gothic so menus and dialogs show Japanese.
void InstallFonts();
// The QFont of a model font.
QFont ToQFont(const Font& font);
// A chosen QFont as a model font.
Font FromQFont(const QFont& font);

}  // namespace bextu

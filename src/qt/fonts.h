// The fonts the program names, mapped to faces installed here.
#pragma once

#include <QFont>
#include <QWidget>
#include <optional>

#include "platform/controls.h"

namespace bextu {

// Maps "Terminal" to a monospaced CJK face and "ＭＳ Ｐゴシック" to a proportional CJK gothic,
// and gives the application that gothic so menus and dialogs show Japanese.
void InstallFonts();
// The QFont of a model font.
QFont ToQFont(const Font& font);
// A chosen QFont as a model font.
Font FromQFont(const QFont& font);
// Gives `widget` the model font when it differs from `shown`, the one it was given last.
void RenderFont(QWidget* widget, const Font& font, std::optional<Font>& shown);

}  // namespace bextu

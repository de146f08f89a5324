// The fonts the program names, mapped to faces installed here.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/controls.h"

namespace bextu {

// Maps "Terminal" to a monospaced CJK face and "ＭＳ Ｐゴシック" to a proportional CJK gothic,
// and gives the application that gothic so menus and dialogs show Japanese.
void InstallFonts();
// fontconfig's best installed face for Japanese text of `kind` ("monospace" or "sans-serif");
// empty when no installed face covers Japanese.
QString JapaneseFace(const char* kind);
// The QFont of a model font; a family that is neither installed nor mapped falls back on the
// best Japanese face, so that its text never shows as empty boxes.
QFont ToQFont(const Font& font);
// A chosen QFont as a model font.
Font FromQFont(const QFont& font);
// Gives `widget` the model font when it differs from `shown`, the one it was given last.
void RenderFont(QWidget* widget, const Font& font, std::optional<Font>& shown);

}  // namespace bextu

// Conversions between the program's UTF-16 strings and QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace bextu {

// The program's text as a QString.
inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A QString as the program's text.
inline std::u16string FromQString(const QString& text) {
  return text.toStdU16String();
}

}  // namespace bextu

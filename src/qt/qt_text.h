// Conversions between the program's UTF-16 strings and QString.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace bextu {

// The program's text as a QString.
inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A QString as the program's text.
inline std::u16string FromQString(const QString& text) {
  return text.toStdU16String();
}

// The path of a local file's URL as a program path, from the URL's bytes: a URL keeps a name that
// is not UTF-8 percent-encoded, where its QString form has lost it.
inline std::u16string FromLocalUrl(const QUrl& url) {
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return FromFsBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace bextu

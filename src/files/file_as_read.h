// Whether the document's file is still as the document read or last saved it: a save over a file
// that another window or program wrote since asks first, so that their changes are not lost
// without a word.
#pragma once

#include <cstdint>
#include <string_view>

namespace bextu {

struct AppState;

// How a write treats the file it goes to.
enum class WriteKind : int16_t { Replace, Append };

// True when a write of kind `kind` to `path` may go on: `path` is not the document's file, no
// file is there, the file is as the document read or last saved it, or the user chose OK when
// asked (for a replacement of a followed log, whether to end following). On Cancel nothing has
// been written.
[[nodiscard]] bool MayWriteOver(AppState& s, std::u16string_view path, WriteKind kind);

// After a save of the whole document to `path`: when that is the document's file, the document
// holds the file as it now is, and the next save asks nothing.
void NoteSaved(AppState& s, std::u16string_view path);

}  // namespace bextu

// Reading a further log into the open document, after the shown page.
#pragma once

#include <cstdint>
#include <string_view>

namespace bextu {

struct AppState;

// Pages the file `path` in after the current page and shows the result; -1 when the read failed
// or was cancelled: the user has been told and the document, its edits included, is as it was.
[[nodiscard]] int16_t InsertLogFile(AppState& s, std::u16string_view path);

}  // namespace bextu

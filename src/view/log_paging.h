// Paging a whole log into the document and showing its first page, with the paging dialog.
#pragma once

#include <cstdint>
#include <string_view>

#include "paging/log_read.h"

namespace bextu {

struct AppState;

// Reads the whole log file at `path` into the page store after `position`, giving `read`, when
// there is one, the file as it was read and its bytes' digest; on failure the user has been told
// and the document discarded.
[[nodiscard]] int16_t ReadLogFile(AppState& s, std::u16string_view path, int16_t& position,
                                  LogRead* read = nullptr);

// Chooses the net by the file name, pages `dir` + `name` into the empty document and shows page 1;
// the document then holds the file as it was read (docRead).
[[nodiscard]] int16_t PageLogFile(AppState& s, std::u16string_view dir, std::u16string_view name);

// Loads the paging dialog, shows it modally (it pages the pending log) and unloads it.
void ShowReadLog(AppState& s);

}  // namespace bextu

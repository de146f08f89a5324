// A look into the page file for tests of what the store records.
#pragma once

#include <string>

#include "paging/page_store.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "support/temp_dir.h"

namespace bextu {

// The text field of the record of the page at `position`, without the blanks that fill it.
inline std::string StoredBytes(AppState& s, int16_t position) {
  const std::string file = ReadFileBytes(ToFsPath(PageStoreOf(s).file().Path()));
  const std::string field =
      file.substr(static_cast<size_t>(s.pageOrder[position]) * kRecordSize + 6, kRecordTextSize);
  return field.substr(0, field.find_last_not_of(' ') + 1);
}

}  // namespace bextu

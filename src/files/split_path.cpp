/*
 * Stores both parts in the shared state, so that splitDir + splitName gives the path back.
 */
#include "files/split_path.h"

#include "state/app_state.h"

namespace bextu {

void SplitPath(AppState& s, std::u16string_view path) {
  size_t cut = path.rfind(kFolderSeparator);
  if (cut == std::u16string_view::npos) {
    s.splitDir.clear();
    s.splitName = std::u16string(path);
  } else {
    // `path` must not view splitDir, which is overwritten before the name is cut.
    s.splitDir = std::u16string(path.substr(0, cut + 1));
    s.splitName = std::u16string(path.substr(cut + 1));
  }
}

}  // namespace bextu

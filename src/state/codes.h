// Named values of the codes that the program's state fields and menus share.
#pragma once

#include <cstdint>

namespace bextu {

// docState: whether a document is loaded and whether it changed.
enum class DocState : int16_t {
  None = 0,
  Loaded = 1,   // loaded and unchanged
  Changed = 2,  // loaded and changed
};

// displayMode: what the main window shows.
enum class DisplayMode : int16_t {
  Article = 0,
  HeaderList = 1,
};

// A page's clip mark; the page file holds it as its 16-bit value.
enum class ClipMark : int16_t {
  None = 0,
  Clipped = 1,
  Found = 2,  // clipped by a search hit and not yet shown
};

// findMode: the part of each page that a search looks at.
enum class FindMode : int16_t {
  Header = 3,
  Body = 4,  // the page without its header
  Whole = 5,
};

// pageEdited and clipChanged: whether the shown page's text or clip mark was changed and is not
// yet written back to the page store.
enum class PendingChange : int16_t {
  None = 0,
  Unwritten = 2,
};

// The two buttons of a cmdOKCAN pair.
namespace OkCancel {
constexpr int16_t Ok = 0;
constexpr int16_t Cancel = 1;
}  // namespace OkCancel

}  // namespace bextu

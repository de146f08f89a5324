// Named values of the codes that the program's state fields and menus share.
#pragma once

#include <cstdint>

namespace bextu {

// docState: whether a document is loaded and whether it changed.
namespace DocState {
constexpr int16_t None = 0;
constexpr int16_t Loaded = 1;   // loaded and unchanged
constexpr int16_t Changed = 2;  // loaded and changed
}  // namespace DocState

// displayMode: what the main window shows.
namespace DisplayMode {
constexpr int16_t Article = 0;
constexpr int16_t HeaderList = 1;
}  // namespace DisplayMode

// A page's clip mark.
namespace ClipMark {
constexpr int16_t None = 0;
constexpr int16_t Clipped = 1;
constexpr int16_t Found = 2;  // clipped by a search hit and not yet shown
}  // namespace ClipMark

// findMode: the part of each page that a search looks at.
namespace FindMode {
constexpr int16_t Header = 3;
constexpr int16_t Body = 4;  // the page without its header
constexpr int16_t Whole = 5;
}  // namespace FindMode

// pageEdited and clipChanged: 0 nothing pending, -1 a user change, kPending a change stored
// before a re-paging that still has to be written back.
constexpr int16_t kPending = 2;

// The two buttons of a cmdOKCAN pair.
namespace OkCancel {
constexpr int16_t Ok = 0;
constexpr int16_t Cancel = 1;
}  // namespace OkCancel

}  // namespace bextu

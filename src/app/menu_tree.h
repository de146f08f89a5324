// The main window's menu tree: captions with their access keys, separators and shortcut keys.
#pragma once

#include <cstdint>

namespace bextu {

class FrmArticle;

// The entries of the Find menu, mnuFindArray.
namespace FindEntry {
constexpr int16_t Find = 0;
constexpr int16_t FindNext = 1;
constexpr int16_t FindPrevious = 2;
constexpr int16_t PageJump = 4;
constexpr int16_t FirstPage = 5;
constexpr int16_t LastPage = 6;
constexpr int16_t RemoveAllClips = 8;
constexpr int16_t ClipAll = 9;
}  // namespace FindEntry

// Gives every menu and menu entry of the main window its design caption and shortcut.
void BuildMenuTree(FrmArticle& w);

}  // namespace bextu

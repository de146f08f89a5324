// The entry indexes of the main window's menu arrays; "-" entries are separators.
#pragma once

#include <cstdint>

namespace bextu {

// mnuFileArray.
namespace FileEntry {
constexpr int16_t Open = 0;
constexpr int16_t Save = 1;
constexpr int16_t SaveAs = 2;
constexpr int16_t SaveClipped = 3;
constexpr int16_t ReadInto = 4;
constexpr int16_t Print = 6;
constexpr int16_t Exit = 8;
}  // namespace FileEntry

// mnuEditArray.
namespace EditEntry {
constexpr int16_t CopyForReply = 0;
constexpr int16_t Cut = 2;
constexpr int16_t Copy = 3;
constexpr int16_t Paste = 4;
constexpr int16_t Delete = 5;
constexpr int16_t CutArticle = 7;
constexpr int16_t CopyArticle = 8;
constexpr int16_t PasteArticle = 9;
constexpr int16_t DeleteArticle = 10;
}  // namespace EditEntry

// mnuFindArray.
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

// mnuDispArray.
namespace DispEntry {
constexpr int16_t Article = 0;
constexpr int16_t HeaderList = 1;
}  // namespace DispEntry

// mnuOptArray; mnuOptModeArray is indexed by net.
namespace OptEntry {
constexpr int16_t ChooseNet = 0;
constexpr int16_t EditMode = 2;
constexpr int16_t Environment = 4;
}  // namespace OptEntry

// mnuOptChgMode.
namespace EditModeEntry {
constexpr int16_t On = 0;
constexpr int16_t Off = 1;
}  // namespace EditModeEntry

// mnuHelpArray.
namespace HelpEntry {
constexpr int16_t Contents = 0;
constexpr int16_t Information = 2;
}  // namespace HelpEntry

}  // namespace bextu

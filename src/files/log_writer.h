// Writing log files: the whole document over a file (keeping a backup), and the clipped pages
// appended to a file. Both write CP932 with CR LF line ends and never leave a file half-written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bextu {

struct AppState;

// What SaveLog and SaveClippedPages return: the file was written, or the write failed and the
// user has been told.
inline constexpr std::u16string_view kSaveOk = u"OK";
inline constexpr std::u16string_view kSaveFailed = u"NG";

// The backup name of `path`: a one- to three-character extension replaced by "BAK"; none when
// no dot stands at those places.
std::optional<std::u16string> BackupName(std::u16string_view path);

// Writes all pages in order to the file `path`, the old contents kept under the backup name when
// logBackUp is on; kSaveOk, or kSaveFailed after telling the user (the file then is as it was).
[[nodiscard]] std::u16string SaveLog(AppState& s, std::u16string_view path);

// Appends the lines of the clipped pages, as stored, to the file `path`, creating it when missing:
// the old contents and the lines are written beside it and renamed over it, so that the file holds
// all of them or what it held; a file that its folder keeps from being replaced, or that has other
// hard links, is appended to in place. kSaveOk, or kSaveFailed after telling the user (the file
// then is as it was).
[[nodiscard]] std::u16string SaveClippedPages(AppState& s, std::u16string_view path);

}  // namespace bextu

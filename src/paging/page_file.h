// The page file's place, name and life on the disk. Page files are bexTU.$00 .. bexTU.$99 in their
// folder; the run that makes one holds an exclusive lock (flock) on it for as long as it is open,
// so a page file that no running bexTU holds was left by a run that died, and the next run to make
// a page file in that folder removes it.
#pragma once

#include <string>
#include <string_view>

namespace bextu {

// The name of the user's own page-file folder inside a shared temp folder: "bexTU-<uid>".
std::u16string OwnPageFolderName();

// Makes a new page file in `folder` (ending in the folder separator) under the first free name,
// after removing the page files there of the user's that no running bexTU holds; the file is
// locked for as long as `fd` stays open. With `ownFolder`, `folder` is the user's own folder for
// page files: it is made with mode 0700 (with missing parents) when missing, and refused when it
// is a link, not a folder or another user's; one of the user's that others may enter becomes 0700.
// 0 with `fd` open and `path` its name, or the error with `path` naming what failed: the name
// that could not be made, or the folder when it is unusable or every name is held.
[[nodiscard]] int CreatePageFile(std::u16string_view folder, bool ownFolder, std::u16string& path,
                                 int& fd);

// Removes the name `path` if it still names the file open at `fd`, which stays open; 0 or the
// error. The page file's maker calls it before closing, while the file is still locked.
[[nodiscard]] int RemovePageFileName(std::u16string_view path, int fd);

}  // namespace bextu

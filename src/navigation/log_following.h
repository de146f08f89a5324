// Following the open log as it grows, as the user sees it: starting and ending it with the caption
// and a message, and each wake-up of the file watch, which re-pages the log's new lines into the
// document and shows them on the last page.
#pragma once

#include <string_view>

namespace bextu {

struct AppState;

// Starts following the document's log from where the document read it, with the file watch and
// the caption's mark; false when it cannot (the user has been told).
[[nodiscard]] bool StartFollowing(AppState& s);

// Ends following after taking what the log holds beyond the pages, its last line without its end
// too, so that the document holds the log as a read of it now would.
void StopFollowing(AppState& s);

// Asked before a save replaces the followed log `path`: the program writing it goes on writing
// into the old file (the backup, or a file without a name). True when the user chose OK; following
// has then ended with every line of the log taken.
[[nodiscard]] bool MayReplaceFollowed(AppState& s, std::u16string_view path);

// A wake-up of the file watch: takes the log's new whole lines into the document, unless an edit
// of the last page waits to be written back; ends following with a message when the log was cut
// short, replaced or deleted, or the pages reached their limit.
void FollowWake(AppState& s);

}  // namespace bextu

// Whole-article commands of the Edit menu: pasting a text as new pages and deleting the shown one.
#pragma once

#include <string>
#include <string_view>

namespace bextu {

struct AppState;

// Pages `text` as a log (CR LF, CR or LF ends a line) into new pages after the current page and
// shows the first of them; a failure is reported and the pages made so far stay.
void PasteArticle(AppState& s, std::u16string_view text);

// Removes the current page after writing back what is pending, and shows the page now current.
void DeleteArticle(AppState& s);

// The text with every line end (CR LF, CR or LF alone) made CR LF, as the text boxes hold it.
std::u16string WithCrLf(std::u16string_view text);

}  // namespace bextu

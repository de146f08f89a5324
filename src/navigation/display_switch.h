// Switching the main window between the article and the header list.
#pragma once

namespace bextu {

struct AppState;

// Writes back a pending edit and shows the header list of the current page's group.
void SwitchToHeaderView(AppState& s);

// Shows the article again in place of the header list.
void SwitchToArticleView(AppState& s);

}  // namespace bextu

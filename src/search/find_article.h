// The search: looking through the pages for findText and showing the page of the hit.
#pragma once

#include <cstdint>

namespace bextu {

struct AppState;

// The ways FindArticle scans the pages.
namespace FindScan {
constexpr int16_t Forward = 0;   // the pages after the shown one, up to the first hit
constexpr int16_t Backward = 1;  // the pages before it, down to the first hit
constexpr int16_t All = 2;       // every page; every hit page is clipped
}  // namespace FindScan

// Searches the pages for findText within findMode's part of each page, shows the first hit page
// with the hit selected, or tells the user that nothing was found. docState is kept.
void FindArticle(AppState& s, int16_t mode);

}  // namespace bextu

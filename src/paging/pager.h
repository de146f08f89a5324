// The log pager: splits text into pages at separator lines and at the page limits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bextu {

struct AppState;

constexpr int kPageByteLimit = 16800;  // body lines are added while the page stays within this
constexpr int kPageLineLimit = 400;    // a body line after this many lines begins a new page

// Starts an empty page under construction (header state off, empty buffer).
void StartPage(AppState& s);

// Takes one line (without its line end) into the page under construction, committing finished
// pages after `position`; -1 when the line could not be taken.
[[nodiscard]] int16_t FeedLine(AppState& s, int16_t& position, std::u16string_view line);

// Reads the whole log file at `path` into the page store after `position`; on failure or a
// cancel the user has been told and the pages read so far stay after `position`'s start.
[[nodiscard]] int16_t ReadLogPages(AppState& s, std::u16string_view path, int16_t& position);

}  // namespace bextu

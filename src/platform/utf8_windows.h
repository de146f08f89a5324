// UTF-8 decoded thirty-two bytes at a time with AVX2, where the processor has it (the program is
// built for any x86-64, so the choice is made when it runs).
//
// A window is taken only when its bytes, from its first, are whole ASCII, two- and three-byte
// characters that the scalar decoder would decode the same (the bulk of Japanese and European
// text): the window is checked whole before any of it is written. Anything else (a four-byte
// character, a byte that begins no character, a window that would reach past the bytes or the
// room) stops the windows where it is, for the scalar decoder to take.
#pragma once

#include <cstddef>

#include "platform/byte_runs.h"

namespace bextu {

// The bytes a window decodes, and how far from its start it reads: its last character may end
// in the two bytes after it.
inline constexpr size_t kUtf8WindowBytes = 32;
inline constexpr size_t kUtf8WindowReach = kUtf8WindowBytes + 2;

// True when this processor decodes windows (it has AVX2 and the system keeps its registers).
bool Utf8WindowsAvailable();

// Decodes windows from `p` on to `dst`, noting their line ends, while the next one is plain text
// from its first byte, its reach ends before `end` and its units fit before `dstEnd`; moves both.
// When the windows stop at one that is not plain text, up to six units past those of the windows
// taken may have been written, within the room: the decoding of that window's bytes writes over
// them (it gives a unit for three bytes at least). Else nothing is written past the windows'
// units. Only where Utf8WindowsAvailable().
template <bool kLines>
void DecodeUtf8Windows(const unsigned char*& p, const unsigned char* end, char16_t*& dst,
                       char16_t* dstEnd, const LineEnds<kLines>& lines);

}  // namespace bextu

// The CP932 conversion tables, made at build time from the system's iconv
// (tools/make_cp932_tables.cpp) so that the mapping is exactly the system's, bytes that are not
// CP932 included, and costs nothing at start.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace bextu {

constexpr uint16_t kNoCode = 0xFFFF;  // a unit that CP932 cannot hold

struct Cp932Table {
  // Decoding.
  // The unit of a byte on its own: its character, or U+DC00 + byte when it is none.
  std::array<char16_t, 256> single{};
  // True for the lead bytes, the bytes that begin a two-byte character.
  std::array<bool, 256> lead{};
  // Per two bytes (first << 8 | second), the unit of the character they make; 0 when none.
  std::array<char16_t, 0x10000> pairs{};
  // True when every byte below 0x80 decodes to the unit of the same value.
  bool decodesAscii = false;

  // Encoding.
  // Per BMP unit, the code iconv writes for it when that code decodes to the unit again: a byte
  // (below 0x100) or lead << 8 | trail; kNoCode for every other unit.
  std::array<uint16_t, 0x10000> encode{};
  // The units whose code iconv writes decodes to another unit (its one-way mappings), as
  // unit << 16 | code, in ascending order.
  std::span<const uint32_t> oneWay;
  // The two-byte codes that decode to a unit whose own code is another (CP932's characters with
  // two codes), as unit << 16 | code, in ascending order.
  std::span<const uint32_t> duplicates;
  // True when every unit below 0x80 encodes to the byte of the same value.
  bool encodesAscii = false;
};

// The tables of this build.
extern const Cp932Table kCp932Table;

// The unit of `lead` followed by `trail`, or 0 when the two bytes are no character.
inline char16_t PairUnit(const Cp932Table& t, uint8_t lead, uint8_t trail) {
  return t.pairs[lead << 8 | trail];
}

// The code iconv writes for `unit` that decodes to another unit, or kNoCode.
uint16_t OneWayCode(const Cp932Table& t, char16_t unit);

// The other code of `unit` whose first byte does not pair with `lead`, or kNoCode.
uint16_t DuplicateCodeAfter(const Cp932Table& t, char16_t unit, uint8_t lead);

}  // namespace bextu

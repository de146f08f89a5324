// The CP932 conversion tables, built once from the system's iconv so that the mapping is exactly
// the system's, bytes that are not CP932 included.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace bextu {

constexpr uint16_t kNoCode = 0xFFFF;  // a unit that CP932 cannot hold

struct Cp932Table {
  // Decoding.
  // The unit of a byte on its own: its character, or U+DC00 + byte when it is none.
  std::array<char16_t, 256> single{};
  // For a lead byte, 1 + its row in `pairs`; 0 for every other byte.
  std::array<uint8_t, 256> row{};
  // Per lead byte, the unit of the lead followed by each trail byte; 0 when that is no character.
  std::vector<std::array<char16_t, 256>> pairs;
  // True when every byte below 0x80 decodes to the unit of the same value.
  bool decodesAscii = false;

  // Encoding, built on the first encode.
  // Per BMP unit, the code iconv writes for it: a byte (below 0x100), lead << 8 | trail, or
  // kNoCode.
  std::vector<uint16_t> encode;
  // Per BMP unit, one bit: set when its code decodes to another unit (iconv's one-way mappings).
  std::vector<uint64_t> oneWay;
  // The two-byte codes that decode to a unit whose own code is another (CP932's characters with
  // two codes), as unit << 16 | code, in ascending order.
  std::vector<uint32_t> duplicates;
  // True when every unit below 0x80 encodes to the byte of the same value.
  bool encodesAscii = false;
};

// The decoding tables, built on first use and kept for the run.
const Cp932Table& Cp932DecodeTable();

// The decoding and encoding tables, built on first use and kept for the run.
const Cp932Table& Cp932EncodeTable();

// The unit of `lead` followed by `trail`, or 0 when the two bytes are no character.
inline char16_t PairUnit(const Cp932Table& t, uint8_t lead, uint8_t trail) {
  return t.row[lead] == 0 ? char16_t(0) : t.pairs[t.row[lead] - 1][trail];
}

// The other code of `unit` whose first byte does not pair with `lead`, or kNoCode.
uint16_t DuplicateCodeAfter(const Cp932Table& t, char16_t unit, uint8_t lead);

}  // namespace bextu

/*
 * Finds a unit by binary search in lists sorted as unit << 16 | code; searching with code 0 lands
 * on the unit's first entry.
 */
#include "platform/cp932_table.h"

#include <algorithm>

namespace bextu {

uint16_t OneWayCode(const Cp932Table& t, char16_t unit) {
  auto it = std::lower_bound(t.oneWay.begin(), t.oneWay.end(), uint32_t{unit} << 16);
  return it != t.oneWay.end() && (*it >> 16) == unit ? static_cast<uint16_t>(*it & 0xFFFF)
                                                     : kNoCode;
}

uint16_t DuplicateCodeAfter(const Cp932Table& t, char16_t unit, uint8_t lead) {
  auto it = std::lower_bound(t.duplicates.begin(), t.duplicates.end(), uint32_t{unit} << 16);
  for (; it != t.duplicates.end() && (*it >> 16) == unit; ++it) {
    const auto code = static_cast<uint16_t>(*it & 0xFFFF);
    // Only the code's first byte would stand next to the lead, so its trail needs no test.
    if (PairUnit(t, lead, static_cast<uint8_t>(code >> 8)) == 0) return code;
  }
  return kNoCode;
}

}  // namespace bextu

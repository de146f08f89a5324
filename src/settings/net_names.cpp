/*
 * Links net names to table slots; list positions skip free slots, so a chosen net must be looked
 * up by name.
 */
#include "settings/net_names.h"

#include <algorithm>

namespace bextu {

void FillNetNames(ComboBox& box, const NetTable& nets) {
  box.Clear();
  for (const std::u16string& name : nets.netName) {
    if (!name.empty()) box.AddItem(name);
  }
}

// An empty name matches the first free slot.
std::optional<int16_t> NetIndex(const NetTable& nets, const std::u16string& name) {
  const auto& names = nets.netName;
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  return static_cast<int16_t>(found - names.begin());
}

}  // namespace bextu

/*
 * Finds recently used pages by scanning tags and reorders only tags and slot numbers, so no text
 * is copied on a hit. After a miss, the entry that Find chose goes to Put before any other call
 * can reorder the entries.
 */
#include "paging/page_cache.h"

#include "platform/text.h"

namespace bextu {

const PageCache::Slot* PageCache::Find(int16_t r, int& entry) {
  entry = 0;
  for (int k = 0; k < kEntries; ++k) {
    if (record_[k] == -1) {
      entry = k;
      return nullptr;
    }
    if (record_[k] == r) {
      // Taken before the move, which changes order_[k]; the slot itself stays put.
      const Slot* hit = &slot_[order_[k]];
      if (k > 0) MoveToFront(k);
      return hit;
    }
  }
  // With every entry filled, slots 0,1,2,3 become 3,0,1,2, and Put then overwrites slot 3 through
  // entry 0.
  MoveToFront(kEntries - 1);
  return nullptr;
}

void PageCache::Put(int entry, int16_t r, ClipMark clipFlag, int16_t headerLength,
                    std::u16string_view text, std::string_view bytes) {
  Slot& slot = slot_[order_[entry]];
  const bool cached = ByteLength(text) <= kByteLimit;
  record_[entry] = cached ? r : -1;
  slot.clipFlag = cached ? clipFlag : ClipMark::None;
  slot.headerLength = cached ? headerLength : 0;
  slot.text.assign(cached ? text : std::u16string_view());
  slot.bytes.assign(cached ? bytes : std::string_view());
}

PageCache::Slot* PageCache::Refresh(int16_t r) {
  for (int k = 0; k < kEntries; ++k) {
    // Unlike Find, this goes on past empty entries.
    if (record_[k] != r) continue;
    Slot* slot = &slot_[order_[k]];
    if (k > 0) MoveToFront(k);
    return slot;
  }
  return nullptr;
}

void PageCache::Clear() {
  for (int k = 0; k < kEntries; ++k) {
    record_[k] = -1;
    order_[k] = static_cast<int16_t>(k);
    slot_[k] = Slot();
  }
}

void PageCache::MoveToFront(int k) {
  const int16_t tag = record_[k];
  const int16_t slot = order_[k];
  for (int j = k; j > 0; --j) {
    record_[j] = record_[j - 1];
    order_[j] = order_[j - 1];
  }
  record_[0] = tag;
  order_[0] = slot;
}

}  // namespace bextu

// The page cache: four entries in most-recently-used order, entry 0 the most recent, keyed by
// record (the record number less one), so that moving pages in the page order never makes an
// entry wrong. Each entry has a tag and a slot that holds the data; tags and slot numbers move,
// slot data never does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/codes.h"

namespace bextu {

class PageCache {
 public:
  static constexpr int kEntries = 4;
  static constexpr int32_t kByteLimit = 8400;  // a fetched page longer than this is not cached

  // The data of a cached page.
  struct Slot {
    ClipMark clipFlag = ClipMark::None;
    int16_t headerLength = 0;  // bytes
    std::u16string text;
    std::string bytes;  // the text's bytes in the page file
  };

  // Looks for record r as a fetch does, stopping at the first empty entry: the slot of a hit,
  // moved to the front, or null with `entry` set to the entry that the page is to be loaded
  // into (the first empty one, else the least recent one, which gives up its slot and moves
  // to the front).
  const Slot* Find(int16_t r, int& entry);

  // Enters the fetched record r in `entry` (from Find) with its data; a text longer than
  // kByteLimit bytes leaves the entry empty and its slot cleared.
  void Put(int entry, int16_t r, ClipMark clipFlag, int16_t headerLength, std::u16string_view text,
           std::string_view bytes);

  // The slot of a cached copy of record r, moved to the front, for a store to refresh; null
  // when there is none: a store never adds an entry.
  Slot* Refresh(int16_t r);

  // Empties every entry: tags -1, slot k in entry k, every slot cleared.
  void Clear();

  // The tags, entry 0 first; -1 is an empty entry.
  const std::array<int16_t, kEntries>& Records() const { return record_; }

  // The slot number of each entry, entry 0 first.
  const std::array<int16_t, kEntries>& Slots() const { return order_; }

 private:
  // Entry k becomes entry 0; entries 0..k-1 move down by one.
  void MoveToFront(int k);

  std::array<int16_t, kEntries> record_{-1, -1, -1, -1};
  std::array<int16_t, kEntries> order_{0, 1, 2, 3};
  std::array<Slot, kEntries> slot_;
};

}  // namespace bextu

// Page texts too long for a record, kept in a second file without a name beside the page file: the
// page file holds nothing but records, and a long text takes only the room it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bextu {

struct PageStore;

// The place of a long text, as the text field of its record holds it.
struct OverflowRef {
  int64_t offset;
  int64_t bytes;  // CP932 bytes
  int64_t units;  // UTF-16 units of the text in memory
};

constexpr size_t kOverflowRefSize = 24;  // bytes of an OverflowRef in a text field

// Puts `ref` at the start of a record's text field.
void PutOverflowRef(char* field, const OverflowRef& ref);

// The place that a record's text field holds.
OverflowRef GetOverflowRef(const char* field);

// Writes `bytes`, which a fetch gives back as `units` units, as the long text of record r + 1:
// in the room the record had when it fits or is the last, else in new room at the end. 0 or the
// error; `ref` receives the place.
[[nodiscard]] int WriteOverflowText(PageStore& c, int16_t r, std::string_view bytes, int64_t units,
                                    OverflowRef& ref);

// Reads the long text at `ref` into `bytes`; 0 or the error (EIO for a place outside the file).
[[nodiscard]] int ReadOverflowText(const PageStore& c, const OverflowRef& ref, std::string& bytes);

// Reads `size` bytes of the long text at `ref`, from its byte `from` on, into `bytes`; 0 or the
// error (EIO for a place outside the text or the file).
[[nodiscard]] int ReadOverflowPiece(const PageStore& c, const OverflowRef& ref, int64_t from,
                                    size_t size, std::string& bytes);

}  // namespace bextu

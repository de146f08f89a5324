// The page table's limit, the page buffer's bytes as read from a log, and the holder of the page
// store (paging/page_store.h), as the state record holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "state/codes.h"

namespace bextu {

class PageStore;

constexpr int kMaxPages = 5000;

// The page buffer's text in the document's encoding as the pager read it from a log (or converted
// to it), and its length in UTF-16 units, so that a page read from a file is written without
// encoding it again. While `valid` the pager keeps them in place of the buffer's text, which it
// decodes from them when the log is read; every other change of the buffer leaves them invalid.
struct PageBufferBytes {
  std::string text;
  int64_t units = 0;
  bool valid = false;
};

// The page store, which this layer knows only by name: made by its first use with its maker's
// deleter, and ended with the state record, which closes its files' descriptors (the files
// themselves stay).
using PageStoreHolder = std::unique_ptr<PageStore, void (*)(PageStore*)>;

}  // namespace bextu

// The pattern search on any pattern and any page: no crash and no hang (a hostile pattern stops
// at its limit), a match within the page, and a literal that finds what a unit-by-unit find does.
#include <cstdlib>

#include "fuzz_support.h"
#include "search/pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string units = bextu::fuzz::Units(data, size);
  // The first unit says where the pattern ends and the page begins.
  const auto [pattern, page] = bextu::fuzz::SplitAtFirstUnit(units);

  bextu::Pattern regex(pattern);
  if (regex.ok()) {
    const bextu::PatternMatch match = regex.Find(page);
    if (match.result == bextu::PatternMatch::Result::Found &&
        (match.offset > page.size() || match.length > page.size() - match.offset)) {
      std::abort();
    }
  } else if (regex.error().character < 1 ||
             static_cast<size_t>(regex.error().character) > pattern.size() + 1) {
    std::abort();
  }

  if (pattern.empty()) return 0;
  bextu::Pattern literal(pattern, bextu::Pattern::Kind::Literal);
  if (!literal.ok()) std::abort();
  const bextu::PatternMatch found = literal.Find(page);
  const size_t expected = page.find(pattern);
  const bool hit = found.result == bextu::PatternMatch::Result::Found;
  if (hit != (expected != std::u16string_view::npos)) std::abort();
  if (hit && (found.offset != expected || found.length != pattern.size())) std::abort();
  return 0;
}

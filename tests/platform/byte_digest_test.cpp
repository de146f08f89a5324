/*
 * Checks that a digest fed through several Add calls depends on the bytes alone, not on where they
 * were split, and that closely similar inputs give different values.
 */
#include "platform/byte_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bextu {
namespace {

// Cuts must be ascending offsets within the bytes; a repeated one adds an empty piece.
uint64_t DigestInPieces(const std::string& bytes, const std::vector<size_t>& cuts) {
  ByteDigest d;
  size_t from = 0;
  for (size_t cut : cuts) {
    d.Add(std::string_view(bytes).substr(from, cut - from));
    from = cut;
  }
  d.Add(std::string_view(bytes).substr(from));
  return d.Value();
}

TEST(ByteDigestTest, IsTheSameHoweverTheBytesAreCut) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += static_cast<char>(i * 37);
  const uint64_t whole = DigestInPieces(bytes, {});
  // The last case adds empty pieces at the start, in the middle and at the end.
  for (const std::vector<size_t>& cuts : std::vector<std::vector<size_t>>{
           {1}, {7, 8, 9}, {3, 11, 50, 99}, {8, 16, 24}, {0, 0, 5, 5, 100}}) {
    EXPECT_EQ(DigestInPieces(bytes, cuts), whole);
  }
}

TEST(ByteDigestTest, TellsDifferentBytesApart) {
  const std::string base(64, 'a');
  std::vector<std::string> variants = {base, base + '\0', base.substr(1), std::string(64, '\0'),
                                       std::string(65, '\0')};
  // Changes the first and last bytes and those on either side of offset 8.
  for (size_t at : {0u, 7u, 8u, 63u}) {
    std::string changed = base;
    changed[at] = 'b';
    variants.push_back(changed);
  }
  std::vector<uint64_t> values;
  for (const std::string& v : variants) values.push_back(DigestInPieces(v, {}));
  for (size_t i = 0; i < values.size(); ++i) {
    for (size_t j = i + 1; j < values.size(); ++j) EXPECT_NE(values[i], values[j]) << i << " " << j;
  }
}

}  // namespace
}  // namespace bextu

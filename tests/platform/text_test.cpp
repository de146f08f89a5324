#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace bextu {
namespace {

TEST(FoldCaseTest, UpperCaseLettersBecomeLowerAndNothingElseChanges) {
  const std::pair<char16_t, char16_t> cases[] = {
      {u'A', u'a'},   {u'Z', u'z'},   {u'a', u'a'},   {u'@', u'@'},     {u'[', u'['},
      {u'`', u'`'},   {u'{', u'{'},   {u'0', u'0'},   {u'Ａ', u'ａ'},   {u'Ｚ', u'ｚ'},
      {u'ｚ', u'ｚ'}, {u'＠', u'＠'}, {u'［', u'［'}, {u'０', u'０'},   {u'Α', u'α'},
      {u'Ω', u'ω'},   {u'Σ', u'σ'},   {u'ω', u'ω'},   {0x03A2, 0x03A2}, {u'ΐ', u'ΐ'},
      {u'А', u'а'},   {u'Я', u'я'},   {u'Ё', u'ё'},   {u'ё', u'ё'},     {u'я', u'я'},
      {u'Ѐ', u'Ѐ'},   {u'ｱ', u'ｱ'},   {u'あ', u'あ'}, {u'ß', u'ß'},     {u'É', u'É'},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(FoldCase(in), out) << "U+" << std::hex << static_cast<int>(in);
  }
}

// CP932's rows of letters in two cases: the first code of the upper-case run, the first code of
// the lower-case run, and the number of letters.
struct LetterRow {
  int upper;
  int lower;
  int count;
};

// The text of one CP932 code, single- or double-byte.
std::u16string CharOfCode(int code) {
  if (code < 0x100) return DecodeCp932(std::string(1, static_cast<char>(code)));
  return DecodeCp932(std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
}

TEST(FoldCaseTest, EveryTwoCaseLetterOfCp932FoldsToItsLowerCaseCode) {
  const LetterRow rows[] = {
      {0x41, 0x61, 26},      // ASCII
      {0x8260, 0x8281, 26},  // full-width Latin
      {0x839F, 0x83BF, 24},  // Greek
      {0x8440, 0x8470, 33},  // Cyrillic; the lower-case run skips the trail byte 0x7F
  };
  for (const LetterRow& row : rows) {
    for (int i = 0; i < row.count; ++i) {
      int lowerCode = row.lower + i;
      if (row.lower == 0x8470 && lowerCode >= 0x847F) ++lowerCode;
      const std::u16string upper = CharOfCode(row.upper + i);
      const std::u16string lower = CharOfCode(lowerCode);
      ASSERT_EQ(upper.size(), 1u);
      ASSERT_EQ(lower.size(), 1u);
      EXPECT_EQ(FoldCase(upper[0]), lower[0]) << std::hex << row.upper + i;
      EXPECT_EQ(FoldCase(lower[0]), lower[0]) << std::hex << lowerCode;
    }
  }
}

}  // namespace
}  // namespace bextu

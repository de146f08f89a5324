/*
 * Checks the number helpers against tables of input and expected result: reading a number from the
 * start of a text, rounding, narrowing to int16_t or float, and writing a number as text.
 * Narrowing gives std::nullopt for a value that does not fit. Two tests close the circle by
 * reading written text back through LeadingNumber. The tables use EXPECT, so a failing row prints
 * its input and the rows after it still run.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bextu {
namespace {

struct LeadingCase {
  std::u16string text;
  double value;
};

TEST(LeadingNumberTest, ReadsTheNumberAtTheStart) {
  // An exponent counts only when a digit follows it: "1E+2" is 100, while "1e+" gives 1. Blanks
  // are skipped before the sign but not after it, so "- 5" is 0.
  const LeadingCase cases[] = {
      {u"", 0},        {u"abc", 0},       {u"800", 800},   {u"800abc", 800},
      {u"  42", 42},   {u"\t 7x", 7},     {u"-300", -300}, {u"+12", 12},
      {u"13.5", 13.5}, {u"10.5pt", 10.5}, {u".5", 0.5},    {u"-.25", -0.25},
      {u"12.", 12},    {u"1.2.3", 1.2},   {u"1e3", 1000},  {u"1E+2", 100},
      {u"25e-1", 2.5}, {u"1e", 1},        {u"1e+", 1},     {u"1ex", 1},
      {u"2E-x", 2},    {u"-", 0},         {u"+", 0},       {u".", 0},
      {u"-.e5", 0},    {u"- 5", 0},       {u"1 2", 1},     {u"12,5", 12},
      {u"=5", 0},      {u"０", 0},  // full-width digits are not digits
      {u"007", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.value)
        << "text \"" << std::string(c.text.begin(), c.text.end()) << "\"";
  }
}

TEST(LeadingNumberTest, NoNumberIsPositiveZero) {
  // -0.0 compares equal to 0, so only the sign bit can tell the two apart.
  EXPECT_FALSE(std::signbit(LeadingNumber(u"-")));
  EXPECT_FALSE(std::signbit(LeadingNumber(u"-0")));
}

TEST(LeadingNumberTest, HugeAndTinyMagnitudesStayDefined) {
  std::u16string digits(400, u'9');
  EXPECT_TRUE(std::isinf(LeadingNumber(digits)));
  EXPECT_TRUE(std::isinf(LeadingNumber(u"-" + digits)));
  EXPECT_LT(LeadingNumber(u"-" + digits), 0);
  EXPECT_TRUE(std::isinf(LeadingNumber(u"1e99999999999999999999")));
  EXPECT_EQ(LeadingNumber(u"1e-99999"), 0);
  EXPECT_EQ(LeadingNumber(u"0." + std::u16string(500, u'0') + u"1"), 0);
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  // The last two rows rule out rounding by floor(x + 0.5): for 0.49999999999999994 the sum becomes
  // 1.0, and for 2^52 + 1 it becomes 2^52 + 2.
  const std::pair<double, double> cases[] = {
      {13.5, 14},
      {2.5, 2},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {7, 7},
      {32766.5, 32766},
      {0.49999999999999994, 0},
      {4503599627370497.0, 4503599627370497.0},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(ToInt16Test, RangeIsChecked) {
  // The range applies to the rounded value: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
  // and does not, and -32768.5 goes to the even -32768 and fits.
  const std::pair<double, std::optional<int16_t>> cases[] = {
      {0, 0},
      {8000, 8000},
      {-300, -300},
      {13.5, 14},
      {2.5, 2},
      {32767, 32767},
      {32767.4, 32767},
      {32767.5, std::nullopt},
      {32768, std::nullopt},
      {-32768, -32768},
      {-32768.5, -32768},
      {-32768.6, std::nullopt},
      {-32769, std::nullopt},
      {1e300, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {-std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ToInt16(in), out) << in;
}

TEST(ToFloatTest, OnlyValuesWithinTheFloatRangeFit) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // The limit holds in double: kMax * (1 + 1e-15) is refused although the nearest float is still
  // the maximum. Underflow is no failure, so 1e-50 becomes 0.
  const std::pair<double, std::optional<float>> cases[] = {
      {0, 0.0f},
      {13.5, 13.5f},
      {-10.5, -10.5f},
      {kMax, std::numeric_limits<float>::max()},
      {-kMax, -std::numeric_limits<float>::max()},
      {1e-50, 0.0f},
      {kMax * (1 + 1e-15), std::nullopt},
      {1e40, std::nullopt},
      {-1e40, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {-std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ToFloat(in), out) << in;
}

TEST(FloatTextTest, SevenSignificantDigitsWithoutBlanks) {
  const std::pair<float, std::u16string> cases[] = {
      {12.0f, u"12"},
      {10.5f, u"10.5"},
      {13.5f, u"13.5"},
      {8.0f, u"8"},
      {0.0f, u"0"},
      {-3.25f, u"-3.25"},
      {0.1f, u"0.1"},
      {9.75f, u"9.75"},
      {72.0f, u"72"},
      {1234567.0f, u"1234567"},
      {1.2345678f, u"1.234568"},
      {100.0f, u"100"},
      {0.001f, u"0.001"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FloatText(in), out) << in;
}

TEST(FloatTextTest, ReadsBackThroughLeadingNumber) {
  for (float f : {12.0f, 10.5f, 13.5f, 8.25f, 0.1f, 1.2345678f, 33.3f}) {
    // Seven digits do not restore every float exactly: 1.2345678f comes back as 1.234568.
    // EXPECT_FLOAT_EQ allows that, as it accepts a distance of 4 units in the last place.
    EXPECT_FLOAT_EQ(static_cast<float>(LeadingNumber(FloatText(f))), f) << f;
  }
}

TEST(NumberTextTest, ShortestDecimalText) {
  // Fifteen significant digits are kept, which hides the error of binary fractions: 0.1 + 0.2 is
  // 0.30000000000000004 but reads "0.3".
  const std::pair<double, std::u16string> cases[] = {
      {12, u"12"},
      {-3, u"-3"},
      {2.5, u"2.5"},
      {0, u"0"},
      {0.0001, u"0.0001"},
      {32768, u"32768"},
      {1e20, u"1e+20"},
      {-0.125, u"-0.125"},
      {123456789012345, u"123456789012345"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3, u"0.333333333333333"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NumberText(in), out) << in;
}

TEST(NumberTextTest, TypedNumbersReadBackUnchanged) {
  for (const char16_t* typed : {u"2.5", u"-17", u"4999", u"1e+20", u"0.001"}) {
    EXPECT_EQ(NumberText(LeadingNumber(typed)), typed);
  }
}

}  // namespace
}  // namespace bextu

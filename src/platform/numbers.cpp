/*
 * Turns text into doubles, narrows doubles to 16-bit integers or floats, and formats both kinds of
 * number as text. Text is matched by hand first, so strtod_l sees only a plain decimal number.
 * Out-of-range values come back as nullopt, never clamped.
 */
#include "platform/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace bextu {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// The "C" locale, so that "." is the decimal point whatever locale the program runs in.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

double LeadingNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    // The exponent counts only with a digit after it: "12e+" ends at "12", "12e+3" gives 12000.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  // The matched part is plain ASCII; strtod gives inf or 0 for magnitudes beyond a double.
  std::string ascii(text.begin() + start, text.begin() + i);
  double value = strtod_l(ascii.c_str(), nullptr, CLocale());
  // Turns -0 into 0, so that "-0" is not later written with a sign.
  return value == 0 ? 0.0 : value;
}

double RoundHalfEven(double value) {
  double rounded = std::round(value);
  // Halving first picks the even neighbour: 2.5 gives 2 * round(1.25) = 2, where std::round gives
  // 3.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2 * std::round(value / 2);
  return rounded;
}

std::optional<int16_t> ToInt16(double value) {
  double rounded = RoundHalfEven(value);
  // Tested after rounding: -32768.5 becomes -32768 and passes, 32767.5 becomes 32768 and fails.
  // The negated form also refuses NaN.
  if (!(rounded >= -32768 && rounded <= 32767)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

std::optional<float> ToFloat(double value) {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(value);
}

std::u16string NumberText(double value) {
  char buffer[32];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::u16string(buffer, result.ptr);
}

std::u16string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  return std::u16string(buffer, result.ptr);
}

}  // namespace bextu

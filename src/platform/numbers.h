// Numbers typed or stored as text: the leading-number rule and the 16-bit and float conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bextu {

// The number at the start of a text: blanks skipped, then sign, digits, decimal point and
// exponent up to the first other character; a text without a number reads as 0.
double LeadingNumber(std::u16string_view text);

// The nearest integer, a half going to the even neighbour (13.5 gives 14, 2.5 gives 2).
double RoundHalfEven(double value);

// RoundHalfEven as a 16-bit integer; nullopt when the result is outside -32768..32767.
std::optional<int16_t> ToInt16(double value);

// The value as a single-precision float; nullopt when it lies beyond the float range.
std::optional<float> ToFloat(double value);

// A number as decimal text in its shortest form, up to 15 significant digits (12, -3, 2.5).
std::u16string NumberText(double value);

// A float as decimal text with up to seven significant digits and "." (12, 10.5).
std::u16string FloatText(float value);

}  // namespace bextu

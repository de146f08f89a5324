// The program's version line and notice line, shown by the splash window and the Information box.
#pragma once

#include <string_view>

namespace bextu {

inline constexpr std::u16string_view kVersionLine = u"bexTU Version 2.03";
inline constexpr std::u16string_view kNoticeLine = u"Copyright (C) 2026 the bexTU developers";

}  // namespace bextu

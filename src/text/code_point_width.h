// Width of a single code point in terminal cells (0, 1 or 2).
#pragma once

#include "text/width.h"

namespace text {

int codePointWidth(char32_t codePoint, WidthMode mode);

}  // namespace text

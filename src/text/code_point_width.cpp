#include "text/code_point_width.h"

#include <initializer_list>

#include "text/icu_api.h"

namespace text {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

struct Range {
  char32_t first;
  char32_t last;
};

bool inRanges(char32_t c, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

// Narrow even where the East Asian Width property would make them wider.
bool isNarrow(char32_t c) {
  return inRanges(c, {{0x0020, 0x007E},
                      {0x00A2, 0x00A3},
                      {0x00A5, 0x00A6},
                      {0x00AC, 0x00AC},
                      {0x00AF, 0x00AF},
                      {0x27E6, 0x27ED},
                      {0x2985, 0x2986}});
}

// Controls and format characters that terminals do not draw.
bool isNonPrinting(char32_t c) {
  return inRanges(c, {{0x0000, 0x001F},
                      {0x007F, 0x009F},
                      {0x00AD, 0x00AD},
                      {0x070F, 0x070F},
                      {0x180B, 0x180E},
                      {0x200B, 0x200F},
                      {0x2028, 0x202E},
                      {0x206A, 0x206F},
                      {0xD800, 0xDFFF},
                      {0xFEFF, 0xFEFF},
                      {0xFFF9, 0xFFFB},
                      {0xFFFE, 0xFFFF}});
}

// Combining marks draw onto the previous character: all nonspacing and enclosing marks
// (general categories Mn and Me) of the Unicode data ICU carries. That holds the classic
// combining blocks (U+0300-U+036F, U+1DC0-U+1DFF, U+20D0-U+20F0, U+FE20-U+FE2F, ...) and the
// marks of every other script as well. Spacing marks (Mc) take a cell of their own.
bool isCombining(char32_t c) {
  const IcuApi* icu = icuApi();
  if (icu == nullptr) return false;
  const int8_t category = icu->charType(static_cast<UChar32>(c));
  return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK;
}

int eastAsianWidth(char32_t c) {
  const IcuApi* icu = icuApi();
  if (icu == nullptr) return U_EA_NEUTRAL;
  return icu->getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
}

bool isWide(char32_t c) {
  const int eaw = eastAsianWidth(c);
  return eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH;
}

int normalWidth(char32_t c) {
  if (c < 0x20 || c > kMaxCodePoint) return 0;
  if ((c >= 0x7F && c <= 0x9F) || c == 0xAD) return 0;
  if (c < 0x300) return 1;
  if (isNarrow(c)) return 1;
  if (isNonPrinting(c) || isCombining(c)) return 0;
  if (isWide(c)) return 2;
  return 1;
}

int eastAsianModeWidth(char32_t c) {
  if (c > kMaxCodePoint) return 0;
  if (isNonPrinting(c) || isCombining(c)) return 0;
  if (isNarrow(c)) return 1;
  if (isWide(c) || eastAsianWidth(c) == U_EA_AMBIGUOUS) return 2;
  return 1;
}

}  // namespace

int codePointWidth(char32_t codePoint, WidthMode mode) {
  return mode == WidthMode::kEastAsian ? eastAsianModeWidth(codePoint) : normalWidth(codePoint);
}

}  // namespace text

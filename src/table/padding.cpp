/*
 * Pads a text with spaces to a column width, left aligned or centred.
 */
#include "table/padding.h"

namespace table {

void appendPadded(std::string& out, std::string_view text, std::size_t textWidth, std::size_t width, Align align) {
  const std::size_t missing = textWidth < width ? width - textWidth : 0;
  // Width 7, text width 2: 5 missing, 2 before, 3 after.
  const std::size_t before = align == Align::kCentre ? missing / 2 : 0;
  out.append(before, ' ');
  out.append(text);
  out.append(missing - before, ' ');
}

}  // namespace table

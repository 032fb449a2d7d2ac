// A cell's text laid out as display lines: reflowed and wrapped at its own width, at most 30.
#pragma once

#include <cstddef>
#include <string_view>

#include "table/line_store.h"
#include "text/meter.h"

namespace table {

inline constexpr std::size_t kWrapLimit = 30;

struct CellLayout {
  // firstLine when the text is its own only display line: then nothing was stored, and
  // width is the display width of the text.
  static constexpr std::size_t kTextItself = static_cast<std::size_t>(-1);

  std::size_t width = 0;  // what the cell needs from its column
  std::size_t firstLine = kTextItself;
  std::size_t lineCount = 1;
};

// Joins the text's lines with spaces and wraps the result at the width of its widest line, or
// at kWrapLimit when that is wider. A word wider than that stays whole and widens the cell.
// Display lines other than the text itself are appended to `lines`.
CellLayout layoutCell(std::string_view text, text::Meter& meter, LineStore& lines);

}  // namespace table

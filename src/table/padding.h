// Padding a text with spaces to a column width. Nothing is ever cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace table {

enum class Align { kLeft, kCentre };

// Appends `text` (whose display width is `textWidth`) padded to `width` cells. Centring puts
// half of the missing cells, rounded down, before the text and the rest after it.
void appendPadded(std::string& out, std::string_view text, std::size_t textWidth, std::size_t width, Align align);

}  // namespace table

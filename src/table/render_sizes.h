// The sizes the renderers of a table share.
#pragma once

#include <cstddef>
#include <string_view>

namespace table {

// Lines a cell lacks below its text, in a row taller than the cell.
inline constexpr std::string_view kFiller = "  ";
inline constexpr std::size_t kFillerWidth = 2;

// Text is handed on in pieces of about this size.
inline constexpr std::size_t kRenderPiece = std::size_t{1} << 20;
// Room for the row that takes a piece rendered ahead over kRenderPiece.
inline constexpr std::size_t kPieceSlack = std::size_t{64} << 10;
// Rows a table has before it renders ahead: a short one is rendered at the end only.
inline constexpr std::size_t kAheadFrom = 4096;

}  // namespace table

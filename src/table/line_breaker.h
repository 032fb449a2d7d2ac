// Minimum-raggedness line breaking of a paragraph of words.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace table {

// Breaks words of the given display widths, separated by single spaces, into lines of at most
// `limit` cells, raised first to the widest word. A line ending before word j costs
// (limit - width)², plus 100000 when it is wider than the limit; the last line costs nothing.
// The total is minimal and among equal totals each line ends as early as it can.
// Returns the index of the first word of each line: 0, then ascending. Empty input gives {0}.
std::vector<std::size_t> breakLines(std::span<const std::size_t> wordWidths, std::size_t limit);

}  // namespace table

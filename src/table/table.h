// The bordered text table: optional header, rows of wrapped cells, optional merging of cells
// that repeat the cell above them.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/cell.h"
#include "table/line_store.h"
#include "text/meter.h"
#include "text/width.h"

namespace table {

// +------+-------+
// | NAME | OWNER |     header: centred, formatted (see header_format.h)
// +------+-------+
// | web  | ops   |     rows: left aligned, one space of padding
// +------+-------+
class Table {
 public:
  explicit Table(text::WidthMode mode);

  // At most once, before the first row. An empty header is no header.
  void setHeader(std::vector<std::string> header);
  // A non-empty cell equal to the cell above it (as appended, not as shown) is printed blank.
  void setAutoMergeCells(bool on);
  // Rows may have any number of cells; a short row ends early. The texts are
  // copied: the caller may fill the same strings again for the next row.
  void append(const std::vector<std::string>& row);
  // Appends the whole table's text to `out` (ends with the bottom border's "\n").
  void render(std::string& out) const;
  // Hands the table's text to `write` in pieces of about a megabyte, so that a
  // large table is never in memory twice.
  void render(const std::function<void(std::string_view)>& write) const;

 private:
  // A row's cells are cells_[firstCell ...]; every display line of theirs, the text itself
  // included, lives in lines_, so the texts given are not kept. Deques grow without copying
  // what they hold.
  struct Row {
    std::size_t firstCell = 0;
    std::size_t cellCount = 0;
    std::size_t height = 0;  // lines of the tallest cell
  };
  struct Line {
    std::string_view text;
    std::size_t width;
  };

  Row layoutRow(const std::vector<std::string>& texts);
  // Writes the table into `out`, handing it to `flush` (if any) and emptying
  // it whenever it holds a piece's worth.
  void renderInto(std::string& out, const std::function<void(std::string_view)>* flush) const;
  Line lineOf(const Row& row, std::size_t column, std::size_t x) const;
  std::string mergeText(const Row& row, std::size_t column) const;
  void appendBorder(std::string& out) const;
  void appendHeader(std::string& out) const;
  void appendRow(std::string& out, const Row& row, const std::vector<bool>& blank) const;
  std::size_t estimatedSize() const;

  text::Meter meter_;
  bool merge_ = false;
  LineStore lines_;
  std::deque<CellLayout> cells_;
  Row header_;  // its lines are stored already formatted for display
  std::deque<Row> rows_;
  std::vector<std::size_t> columnWidths_;
};

}  // namespace table

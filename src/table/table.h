// The bordered text table: optional header, rows of wrapped cells, optional merging of cells
// that repeat the cell above them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/block_list.h"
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
  // Before the first row. A non-empty cell equal to the cell above it (as appended, not as
  // shown) is printed blank.
  void setAutoMergeCells(bool on);
  // For long tables built while something else goes on: once there are many rows, each row is
  // rendered as it is appended, with the column widths as they stand, and only its text is
  // kept, so that render() after the last row mostly hands on text already made. Widths only
  // grow: text rendered before a column widened gets the missing spaces after its cells, at once
  // when that costs no more than was rendered so far, else when it is handed on. A row whose
  // cells could not be widened that way (a text with fewer bytes than display cells, a column
  // under two cells beside a taller cell) ends the rendering ahead: it and the rows after it
  // are rendered when the table is handed on.
  void setRenderingAhead(bool on);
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
  // included, lives in lines_, so the texts given are not kept.
  struct Row {
    std::size_t firstCell = 0;
    std::size_t cellCount = 0;
    std::size_t height = 0;  // lines of the tallest cell
  };
  struct Line {
    std::string_view text;
    std::size_t width;
  };

  // What rendering rows carries from one row to the next: the previous row's texts, for merging.
  struct RowsState {
    std::vector<std::string> previous;
    std::vector<std::string> current;
    std::vector<bool> blank;
  };
  // What widening a row rendered ahead needs: each display line is "| " + cell + " " per cell,
  // then "|\n", and a cell takes its column's width in display cells plus its extra bytes
  // (those of its text beyond its display width: wide or accented characters, colours).
  struct Shape {
    std::size_t cellCount;
    std::size_t height;
    std::size_t firstExtra;  // Ahead::extras[firstExtra ...], height x cellCount, or kNoExtra: all 0
  };
  static constexpr std::size_t kNoExtra = static_cast<std::size_t>(-1);
  // Rows rendered ahead, all with the same column widths (Ahead::widths[epoch]).
  struct Piece {
    std::string text;
    std::size_t epoch;
    std::size_t firstShape;  // Ahead::shapes[firstShape ...], one per row
    std::size_t rows = 0;
    std::size_t lines = 0;
  };
  // The rows rendered by append(): rows_ then holds only the rows appended since.
  struct Ahead {
    bool on = false;
    std::vector<std::vector<std::size_t>> widths;  // the column widths of each epoch
    std::vector<Piece> pieces;
    std::vector<Shape> shapes;
    std::vector<std::size_t> extras;
    std::size_t headerLines = 0;  // lines_[0 ... headerLines) are the header's
    std::size_t widenBudget = 0;  // text rendered ahead and not yet spent on widening
    RowsState state;              // as it was after the last row rendered ahead
  };
  using Flush = std::function<void(std::string&)>;

  Row layoutRow(const std::vector<std::string>& texts);
  void renderAhead();
  bool rowsKeepTheirShape() const;
  void widenEarlierPieces();
  Piece& pieceFor(std::size_t epoch);
  Shape shapeOf(const Row& row, const std::vector<bool>& blank);
  // Appends a piece rendered ahead, widened to the current column widths.
  void appendWidened(std::string& out, const Piece& piece, const Flush* flush) const;
  // Writes the table into `out`, handing it to `flush` (if any, which empties it) whenever it
  // holds a piece's worth; `whole` takes a text rendered ahead.
  void renderInto(std::string& out, const Flush* flush, const std::function<void(std::string_view)>& whole) const;
  // Appends rows_[from ... to) to `out`, flushing as renderInto does.
  void appendRows(std::string& out, std::size_t from, std::size_t to, RowsState& state, const Flush* flush) const;
  Line lineOf(const Row& row, std::size_t column, std::size_t x) const;
  std::string mergeText(const Row& row, std::size_t column) const;
  void appendBorder(std::string& out) const;
  void appendHeader(std::string& out) const;
  void appendRow(std::string& out, const Row& row, const std::vector<bool>& blank) const;
  std::size_t estimatedSize() const;
  std::size_t widenedSize(const Piece& piece) const;

  text::Meter meter_;
  std::string printable_;  // the last cell text that had characters to replace
  bool merge_ = false;
  LineStore lines_;
  BlockList<CellLayout> cells_;
  Row header_;  // its lines are stored already formatted for display
  BlockList<Row> rows_;
  std::vector<std::size_t> columnWidths_;
  Ahead ahead_;
};

}  // namespace table

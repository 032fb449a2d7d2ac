/*
 * Lays out each appended row into cells and display lines, growing the column widths as it goes,
 * and renders the bordered table from them. layoutRow stores every display line in lines_ and each
 * cell's layout in cells_, and setHeader then points the header cells at formatted copies of their
 * lines. Rendering writes the top border, the header, the pieces rendered ahead (handed on whole
 * while their widths still match, else widened), the rows still in rows_, and the bottom border.
 * Merging compares each cell's joined text with the one above it, carried row to row in a
 * RowsState. The streaming render empties its buffer to the writer whenever it reaches
 * kRenderPiece bytes.
 */
#include "table/table.h"

#include <algorithm>

#include "table/cell_text.h"
#include "table/header_format.h"
#include "table/padding.h"
#include "table/render_sizes.h"

namespace table {

Table::Table(text::WidthMode mode) : meter_(mode) {}

void Table::setHeader(std::vector<std::string> header) {
  // Widths are grown here from the raw texts.
  header_ = layoutRow(header);
  // The widths were taken from the text as given; the formatted lines are what is shown.
  for (std::size_t column = 0; column < header_.cellCount; ++column) {
    CellLayout& cell = cells_[header_.firstCell + column];
    const std::size_t first = lines_.size();
    for (std::size_t x = 0; x < cell.lineCount; ++x) {
      // The raw lines stay in lines_; the formatted copies are added contiguously from `first`,
      // and firstLine is moved to them.
      const std::string formatted = formatHeaderLine(lineOf(header_, column, x).text);
      lines_.add(formatted, meter_.width(formatted));
    }
    cell.firstLine = first;
  }
  // Counts every line stored so far, raw header lines included; renderAhead truncates lines_ back
  // to this, so the header must precede any row.
  ahead_.headerLines = lines_.size();
}

void Table::setAutoMergeCells(bool on) { merge_ = on; }

void Table::setRenderingAhead(bool on) { ahead_.on = on; }

void Table::append(const std::vector<std::string>& row) {
  rows_.push_back(layoutRow(row));
  // Rendering ahead starts once kAheadFrom rows wait; after the first piece exists, each append
  // renders its row at once.
  if (ahead_.on && (!ahead_.pieces.empty() || rows_.size() >= kAheadFrom)) renderAhead();
}

Table::Row Table::layoutRow(const std::vector<std::string>& texts) {
  // Its cells start at the next free slot of cells_; the height grows below.
  Row row{cells_.size(), texts.size(), 0};
  // Widths only grow; a row with more cells adds columns of width 0.
  if (columnWidths_.size() < texts.size()) columnWidths_.resize(texts.size(), 0);
  for (std::size_t column = 0; column < texts.size(); ++column) {
    const std::string_view text = printableCellText(texts[column], printable_);
    CellLayout cell = layoutCell(text, meter_, lines_);
    // layoutCell did not store the text as a line; it is stored here, so lines_ keeps its own
    // copy.
    if (cell.firstLine == CellLayout::kTextItself) {
      cell.firstLine = lines_.size();
      lines_.add(text, cell.width);
    }
    columnWidths_[column] = std::max(columnWidths_[column], cell.width);
    // The tallest cell sets the row's height; shorter cells get filler lines.
    row.height = std::max(row.height, cell.lineCount);
    cells_.push_back(cell);
  }
  return row;
}

// Display line x (below the cell's line count) of a cell.
Table::Line Table::lineOf(const Row& row, std::size_t column, std::size_t x) const {
  const std::size_t line = cells_[row.firstCell + column].firstLine + x;
  return {lines_.text(line), lines_.width(line)};
}

// A cell's lines joined with single spaces, without trailing spaces: what merging compares.
// Filler lines would only add trailing spaces, so they are left out.
std::string Table::mergeText(const Row& row, std::size_t column) const {
  std::string joined;
  for (std::size_t x = 0; x < cells_[row.firstCell + column].lineCount; ++x) {
    if (x > 0) joined += ' ';
    joined += lineOf(row, column, x).text;
  }
  // For an empty or all-space text find_last_not_of gives npos, and npos + 1 wraps to 0, so
  // everything is erased.
  joined.erase(joined.find_last_not_of(' ') + 1);
  return joined;
}

void Table::render(std::string& out) const {
  // Reserving once means a large table is written without moving the buffer.
  out.reserve(out.size() + estimatedSize());
  renderInto(out, nullptr, [&out](std::string_view text) { out.append(text); });
}

void Table::render(const std::function<void(std::string_view)>& write) const {
  std::string piece;
  // Capped, since the buffer is emptied whenever it reaches kRenderPiece.
  piece.reserve(std::min(estimatedSize(), 2 * kRenderPiece));
  // Clearing after each write keeps one buffer for the whole table.
  const Flush flush = [&write](std::string& out) {
    write(out);
    out.clear();
  };
  renderInto(piece, &flush, write);
  // The tail after the last flush.
  if (!piece.empty()) write(piece);
}

void Table::renderInto(std::string& out, const Flush* flush, const std::function<void(std::string_view)>& whole) const {
  appendBorder(out);
  if (header_.cellCount > 0) {
    appendHeader(out);
    appendBorder(out);
  }
  for (const Piece& piece : ahead_.pieces) {
    if (ahead_.widths[piece.epoch] == columnWidths_) {
      // Text already in `out` must be written before the piece, or the order would break.
      if (flush != nullptr) (*flush)(out);
      whole(piece.text);
    } else {
      appendWidened(out, piece, flush);
    }
  }
  // A copy, so merging continues across the rows rendered ahead while render stays const and
  // repeatable.
  RowsState state = ahead_.state;
  appendRows(out, 0, rows_.size(), state, flush);
  appendBorder(out);
}

void Table::appendRows(std::string& out, std::size_t from, std::size_t to, RowsState& state, const Flush* flush) const {
  for (; from < to; ++from) {
    const Row* row = &rows_[from];
    state.blank.assign(row->cellCount, false);
    if (merge_) {
      state.current.clear();
      for (std::size_t column = 0; column < row->cellCount; ++column) {
        state.current.push_back(mergeText(*row, column));
        // A cell merges only if it is non-empty and equals the previous row's own text, even when
        // that one was printed blank.
        state.blank[column] = column < state.previous.size() && !state.previous[column].empty() &&
                              state.previous[column] == state.current[column];
      }
      // `previous` becomes this row's texts; `current` is reused next row.
      state.previous.swap(state.current);
    }
    appendRow(out, *row, state.blank);
    if (flush != nullptr && out.size() >= kRenderPiece) (*flush)(out);
  }
}

// At least the table's size in bytes: every display line padded to its column, plus what
// the texts take in bytes beyond their width (wide or accented characters, colours), so that
// a large table is written without moving it to a larger buffer.
std::size_t Table::estimatedSize() const {
  // The leading "|" and the "\n", then " text |" per column: widths {2, 4} give 2 + 5 + 7 = 14,
  // the length of "| ID | NAME |\n".
  std::size_t lineLength = 2;
  for (const std::size_t width : columnWidths_) lineLength += width + 3;
  // Three borders plus the header's lines.
  std::size_t lineCount = 3 + header_.height;
  for (std::size_t row = 0; row < rows_.size(); ++row) lineCount += rows_[row].height;
  std::size_t ahead = 0;
  for (const Piece& piece : ahead_.pieces) ahead += widenedSize(piece);
  return lineLength * lineCount + lines_.bytesBeyondWidth() + ahead;
}

void Table::appendBorder(std::string& out) const {
  out += '+';
  for (const std::size_t width : columnWidths_) {
    // The two extra dashes cover the padding spaces around a cell.
    out.append(width + 2, '-');
    out += '+';
  }
  out += '\n';
}

void Table::appendHeader(std::string& out) const {
  for (std::size_t x = 0; x < header_.height; ++x) {
    out += '|';
    // The header spans every column, so columns past its cells get empty text padded to width.
    for (std::size_t column = 0; column < columnWidths_.size(); ++column) {
      Line line{};
      if (column < header_.cellCount && x < cells_[header_.firstCell + column].lineCount) {
        line = lineOf(header_, column, x);
      }
      out += ' ';
      appendPadded(out, line.text, line.width, columnWidths_[column], Align::kCentre);
      out += " |";
    }
    out += '\n';
  }
}

void Table::appendRow(std::string& out, const Row& row, const std::vector<bool>& blank) const {
  for (std::size_t x = 0; x < row.height; ++x) {
    // Only the row's own cells, so a short row ends early with "|\n".
    for (std::size_t column = 0; column < row.cellCount; ++column) {
      out += "| ";
      if (blank[column]) {
        out.append(columnWidths_[column], ' ');
      } else if (x < cells_[row.firstCell + column].lineCount) {
        const Line line = lineOf(row, column, x);
        appendPadded(out, line.text, line.width, columnWidths_[column], Align::kLeft);
      } else {
        // The filler is two cells wide and never cut, so in a column narrower than two it pushes
        // the line one space longer.
        appendPadded(out, kFiller, kFillerWidth, columnWidths_[column], Align::kLeft);
      }
      out += ' ';
    }
    out += "|\n";
  }
}

}  // namespace table

// Rendering ahead: the rows of a long table rendered while it is still being
// built, kept as text with what widening them later needs.
#include "table/render_sizes.h"
#include "table/table.h"

namespace table {

// Renders the rows laid out since the last call into the last piece (or a new one), keeps
// what widening them needs, and drops everything else of them: their cells and lines.
void Table::renderAhead() {
  if (!rowsKeepTheirShape()) {
    ahead_.on = false;  // these rows and all later ones are rendered when the table is handed on
    return;
  }
  if (ahead_.widths.empty() || ahead_.widths.back() != columnWidths_) {
    ahead_.widths.push_back(columnWidths_);
    widenEarlierPieces();
  }
  Piece* piece = &pieceFor(ahead_.widths.size() - 1);
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const std::size_t before = piece->text.size();
    appendRows(piece->text, row, row + 1, ahead_.state, nullptr);
    ahead_.widenBudget += piece->text.size() - before;
    ahead_.shapes.push_back(shapeOf(rows_[row], ahead_.state.blank));
    ++piece->rows;
    piece->lines += rows_[row].height;
    if (piece->text.size() >= kRenderPiece) piece = &pieceFor(ahead_.widths.size() - 1);
  }
  rows_.truncate(0);
  cells_.truncate(header_.cellCount);
  lines_.truncate(ahead_.headerLines);
}

// Whether the rows laid out since the last call can be widened from their shapes, where each
// cell takes its column's width in display cells plus its extra bytes. A text with fewer
// bytes than display cells (an ill-formed byte measured two cells wide) or a filler wider
// than its column (a column under two cells) takes another length.
bool Table::rowsKeepTheirShape() const {
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    for (std::size_t column = 0; column < row.cellCount; ++column) {
      const std::size_t lines = cells_[row.firstCell + column].lineCount;
      if (lines < row.height && columnWidths_[column] < kFillerWidth) return false;
      for (std::size_t x = 0; x < lines; ++x) {
        const Line line = lineOf(row, column, x);
        if (line.text.size() < line.width) return false;
      }
    }
  }
  return true;
}

// Brings the pieces rendered with narrower columns up to the current widths now, in this
// thread, rather than when the table is handed on; but never more text in all than was
// rendered ahead, so that columns that keep widening cost no more than rendering twice.
void Table::widenEarlierPieces() {
  const std::size_t current = ahead_.widths.size() - 1;
  std::size_t earlier = 0;
  for (const Piece& piece : ahead_.pieces) {
    if (piece.epoch != current) earlier += piece.text.size();
  }
  if (earlier > ahead_.widenBudget) return;
  ahead_.widenBudget -= earlier;
  for (Piece& piece : ahead_.pieces) {
    if (piece.epoch == current) continue;
    std::string widened;
    widened.reserve(widenedSize(piece));
    appendWidened(widened, piece, nullptr);
    piece.text = std::move(widened);
    piece.epoch = current;
  }
}

// The piece that takes the next row rendered with the widths of `epoch`.
Table::Piece& Table::pieceFor(std::size_t epoch) {
  if (ahead_.pieces.empty() || ahead_.pieces.back().epoch != epoch ||
      ahead_.pieces.back().text.size() >= kRenderPiece) {
    Piece& piece = ahead_.pieces.emplace_back(Piece{std::string(), epoch, ahead_.shapes.size()});
    piece.text.reserve(kRenderPiece + kPieceSlack);
  }
  return ahead_.pieces.back();
}

// `blank`: the row's cells printed blank (as merged), which take no extra bytes.
Table::Shape Table::shapeOf(const Row& row, const std::vector<bool>& blank) {
  Shape shape{row.cellCount, row.height, kNoExtra};
  const std::size_t first = ahead_.extras.size();
  bool any = false;
  for (std::size_t x = 0; x < row.height; ++x) {
    for (std::size_t column = 0; column < row.cellCount; ++column) {
      std::size_t extra = 0;
      if (!blank[column] && x < cells_[row.firstCell + column].lineCount) {
        const Line line = lineOf(row, column, x);
        extra = line.text.size() > line.width ? line.text.size() - line.width : 0;
      }
      ahead_.extras.push_back(extra);
      any = any || extra > 0;
    }
  }
  if (any) {
    shape.firstExtra = first;
  } else {
    ahead_.extras.resize(first);
  }
  return shape;
}

void Table::appendWidened(std::string& out, const Piece& piece, const Flush* flush) const {
  const std::vector<std::size_t>& then = ahead_.widths[piece.epoch];
  std::string_view text = piece.text;
  for (std::size_t row = 0; row < piece.rows; ++row) {
    const Shape& shape = ahead_.shapes[piece.firstShape + row];
    for (std::size_t x = 0; x < shape.height; ++x) {
      for (std::size_t column = 0; column < shape.cellCount; ++column) {
        const std::size_t extra =
            shape.firstExtra == kNoExtra ? 0 : ahead_.extras[shape.firstExtra + x * shape.cellCount + column];
        const std::size_t length = 2 + then[column] + extra;  // "| " and the cell as it was
        out.append(text.substr(0, length));
        out.append(columnWidths_[column] - then[column], ' ');
        out += ' ';
        text.remove_prefix(length + 1);
      }
      out += "|\n";
      text.remove_prefix(2);
    }
    if (flush != nullptr && out.size() >= kRenderPiece) (*flush)(out);
  }
}

// At least the size of a piece rendered ahead once widened to the current column widths.
std::size_t Table::widenedSize(const Piece& piece) const {
  std::size_t widening = 0;
  const std::vector<std::size_t>& then = ahead_.widths[piece.epoch];
  for (std::size_t column = 0; column < then.size(); ++column) widening += columnWidths_[column] - then[column];
  return piece.text.size() + piece.lines * widening;
}

}  // namespace table

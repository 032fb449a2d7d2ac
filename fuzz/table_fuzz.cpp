// The table. The first byte holds the switches (bit 0: the first row is the
// header, bit 1: merge repeated cells, bit 2: East Asian widths, bit 3: the
// width mode comes from the locale, whose variables - override, LC_ALL,
// LC_CTYPE, LANG; unset where the cell is missing - are the cells of a first
// row ahead of all others); the rest holds the rows, each ended by 0x1E,
// whose cells are each ended by 0x1F (a last row or cell without its end
// byte counts too).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "table/table.h"

namespace {

using Row = std::vector<std::string>;

bool printableAscii(const Row& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) {
    return std::all_of(cell.begin(), cell.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
  });
}

// Whether every column is at least two cells wide, read from the top border
// ("+" and, per column, its width + 2 "-" and a "+"). A narrower column is
// overrun by design where a cell lacks lines of its row: those lines are
// filled with two spaces, and padding never cuts.
bool fillerFits(const std::string& out) {
  const std::string_view border(out.data(), out.find('\n'));
  for (std::size_t plus = 0; plus + 1 < border.size();) {
    const std::size_t next = border.find('+', plus + 1);
    if (next - plus - 1 < 4) return false;
    plus = next;
  }
  return true;
}

// Every line of the rendering has the same length.
void checkRectangular(const std::string& out) {
  const std::size_t width = out.find('\n');
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    fuzz::check(end != std::string::npos && end - start == width);
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool hasHeader = data[0] & 1;
  const bool merge = data[0] & 2;
  auto mode = (data[0] & 4) ? text::WidthMode::kEastAsian : text::WidthMode::kNormal;

  std::vector<Row> rows;
  for (const std::string& text : fuzz::parts(fuzz::asText(data + 1, size - 1), '\x1e')) {
    rows.push_back(fuzz::parts(text, '\x1f'));
  }
  if ((data[0] & 8) && !rows.empty()) {
    const Row locale = std::move(rows.front());
    rows.erase(rows.begin());
    const auto variable = [&](std::size_t k) { return k < locale.size() ? locale[k].c_str() : nullptr; };
    mode = text::widthModeFor(variable(0), variable(1), variable(2), variable(3));
  }
  Row header;
  if (hasHeader && !rows.empty()) {
    header = std::move(rows.front());
    rows.erase(rows.begin());
  }

  table::Table table(mode);
  if (hasHeader) table.setHeader(header);
  table.setAutoMergeCells(merge);
  for (const Row& row : rows) table.append(row);
  std::string out;
  table.render(out);

  std::size_t columns = header.size();
  for (const Row& row : rows) columns = std::max(columns, row.size());
  const bool full = std::all_of(rows.begin(), rows.end(), [&](const Row& r) { return r.size() == columns; });
  if (full && printableAscii(header) &&
      std::all_of(rows.begin(), rows.end(), [](const Row& r) { return printableAscii(r); }) && fillerFits(out)) {
    checkRectangular(out);
  }
  return 0;
}

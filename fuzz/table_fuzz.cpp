// The table. The first byte holds the switches (bit 0: the first row is the
// header, bit 1: merge repeated cells, bit 2: East Asian widths); the rest
// holds the rows, separated by 0x1E, whose cells are separated by 0x1F (an
// empty row has no cells).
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
  const auto mode = (data[0] & 4) ? text::WidthMode::kEastAsian : text::WidthMode::kNormal;

  std::vector<Row> rows;
  for (const std::string& part : fuzz::split(fuzz::asText(data + 1, size - 1), '\x1e')) {
    rows.push_back(part.empty() ? Row{} : fuzz::split(part, '\x1f'));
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
      std::all_of(rows.begin(), rows.end(), [](const Row& r) { return printableAscii(r); })) {
    checkRectangular(out);
  }
  return 0;
}

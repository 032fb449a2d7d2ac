// The shared shape of the four inventory listings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/background_queue.h"
#include "cmd/inventory.h"
#include "cmd/output.h"
#include "cmd/reactions.h"
#include "cmd/request.h"

namespace cmd {

// Requests `relUrl`, decodes the answer's list with `each` (one of the
// each* functions of cmd/inventory.h), and prints one row per entry (made by
// `row`) under `header`, or the one-cell `notice` when the list is empty.
//
// A long list is not kept: each entry goes to a second thread, which makes
// its row and lays it out while the next entries are decoded (a `row` taking
// the entry by value moves its texts into the row and frees the rest). The
// table is printed from the body's buffer, which is already in memory and
// usually larger than the table.
template <class Item, class Row>
int runListing(std::string_view relUrl, base::Status (*each)(std::string_view, const Each<Item>&),
               const std::vector<std::string>& header, Row row, const std::string& notice) {
  auto answer = requestOrReport("GET", relUrl, {200});
  if (!answer) return 1;
  table::Table table = newTable();
  bool empty = true;
  base::BackgroundQueue<Item> rows([&](Item&& item) { table.append(row(std::move(item))); });
  const base::Status failed = each(answer->body, [&](Item&& item) {
    if (empty) table.setHeader(header);  // before the first row, which is not yet sent
    empty = false;
    rows.push(std::move(item));
  });
  rows.finish();
  if (failed) return failedDecode(*failed);
  if (empty) table.append({notice});

  std::string out = std::move(answer->body);
  out.clear();
  table.render(out);
  out += '\n';
  print(out);
  return 0;
}

inline std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace cmd

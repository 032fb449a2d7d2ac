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

// Requests `relUrl`, decodes the answer's list with a feed made by
// `feedFor` (one of the *Feed functions of cmd/inventory.h), and prints one
// row per entry (made by `row`) under `header`, or the one-cell `notice` when
// the list is empty.
//
// A long list is never in memory whole: the body is decoded as it arrives,
// and each entry goes to a second thread, which makes its row and lays it
// out while the next entries are read.
template <class Item, class Row>
int runListing(std::string_view relUrl, std::unique_ptr<ListFeed> (*feedFor)(Each<Item>),
               const std::vector<std::string>& header, Row row, const std::string& notice) {
  table::Table table = newTable();
  bool empty = true;
  base::BackgroundQueue<Item> rows([&](const Item& item) { table.append(row(item)); });
  const std::unique_ptr<ListFeed> feed = feedFor([&](Item&& item) {
    if (empty) table.setHeader(header);  // before the first row, which is not yet sent
    empty = false;
    rows.push(std::move(item));
  });
  auto answer = requestOrReport("GET", relUrl, {200}, [&](std::string_view piece) { feed->feed(piece); });
  if (!answer) return 1;
  if (!answer->streamed) feed->feed(answer->body);
  const base::Status failed = feed->finish();
  rows.finish();
  if (failed) return failedDecode(*failed);
  if (empty) table.append({notice});

  printTable(table);
  print("\n");
  return 0;
}

inline std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace cmd

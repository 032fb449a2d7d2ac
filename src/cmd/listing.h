// The shared shape of the four inventory listings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cmd/output.h"
#include "cmd/reactions.h"
#include "cmd/request.h"

namespace cmd {

// Requests `relUrl`, decodes the answer with `decode` into a `Document`,
// and prints one row per item of its list `items` (made by `row`) under
// `header`, or the one-cell `notice` when the list is empty.
template <class Document, class Item, class Decode, class Row>
int runListing(std::string_view relUrl, Decode decode, std::vector<Item> Document::*items,
               const std::vector<std::string>& header, Row row, const std::string& notice) {
  auto answer = requestOrReport("GET", relUrl, {200});
  if (!answer) return 1;
  Document document;
  if (auto error = decode(answer->body, document)) return failedDecode(*error);
  answer->body.clear();
  answer->body.shrink_to_fit();

  table::Table table = newTable();
  const std::vector<Item>& list = document.*items;
  if (list.empty()) {
    table.append({notice});
  } else {
    table.setHeader(header);
    for (const Item& item : list) table.append(row(item));
  }
  printTable(table);
  print("\n");
  return 0;
}

inline std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace cmd

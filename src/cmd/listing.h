// The shared shape of the four inventory listings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmd/output.h"
#include "cmd/reactions.h"
#include "cmd/request.h"

namespace cmd {

// Requests `relUrl`, decodes the answer with `decode` into a `Document`,
// and prints one row per item of its list `items` (made by `row`) under
// `header`, or the one-cell `notice` when the list is empty.
//
// A long list is the body, its items and the table at once; so `row` is
// given each item to take its texts from (a `row` taking the item by value
// frees the rest of it before the next one, and the rows take that memory),
// and the table is printed from the body's buffer, which is already in
// memory and usually larger than the table.
template <class Document, class Item, class Decode, class Row>
int runListing(std::string_view relUrl, Decode decode, std::vector<Item> Document::*items,
               const std::vector<std::string>& header, Row row, const std::string& notice) {
  auto answer = requestOrReport("GET", relUrl, {200});
  if (!answer) return 1;
  Document document;
  if (auto error = decode(answer->body, document)) return failedDecode(*error);
  std::string out = std::move(answer->body);
  out.clear();

  table::Table table = newTable();
  std::vector<Item>& list = document.*items;
  if (list.empty()) {
    table.append({notice});
  } else {
    table.setHeader(header);
    for (Item& item : list) table.append(row(std::move(item)));
  }
  table.render(out);
  out += '\n';
  print(out);
  return 0;
}

inline std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace cmd

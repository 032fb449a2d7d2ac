// The shared shape of the four inventory listings.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/background_queue.h"
#include "commands/context.h"
#include "commands/request.h"
#include "session/inventory.h"

namespace commands {

// A row's cells, as a listing's row function fills them. The same cells are
// filled again for later rows: the function sets every cell (setCells).
using Cells = std::vector<std::string>;

// Makes `cells` hold exactly `texts`, in the room they already have.
inline void setCells(Cells& cells, std::initializer_list<std::string_view> texts) {
  cells.resize(texts.size());
  std::size_t column = 0;
  for (const std::string_view text : texts) cells[column++].assign(text);
}

// Requests `relUrl`, decodes the answer's list with a feed made by
// `feedFor` (one of the *Feed functions of session/inventory.h), and prints one
// row per entry (filled by `row`) under `header`, or the one-cell `notice`
// when the list is empty.
//
// A long list is never in memory whole: the body is decoded as it arrives,
// each entry becomes its row's cells at once (and is dropped), and the cells
// go to a second thread, which lays the row out (and renders it ahead) while
// the next entries are read. Cells the table is done with come back to be
// filled again: the reading thread then neither frees what the other thread
// read nor takes fresh memory for every row. Batches of 1,024 rows: waking
// the other thread costs tens of microseconds on a virtual machine, and the
// last batch, laid out after the last entry, is still short.
template <class Item>
int runListing(Context& context, std::string_view relUrl,
               std::unique_ptr<session::ListFeed> (*feedFor)(session::Each<Item>),
               const std::vector<std::string>& header, void (*row)(const Item&, Cells&), std::string_view notice) {
  table::Table table = context.newTable();
  table.setRenderingAhead(true);  // the rows' thread renders while the reading goes on
  bool empty = true;
  std::vector<Cells> spare;
  base::BackgroundQueue<Cells> rows([&](Cells& cells) { table.append(cells); }, 1024, 4,
                                    [&](Cells& used) { spare.push_back(std::move(used)); });
  const std::unique_ptr<session::ListFeed> feed = feedFor([&](Item&& item) {
    if (empty) table.setHeader(header);  // before the first row, which is not yet sent
    empty = false;
    Cells cells;
    if (!spare.empty()) {
      cells = std::move(spare.back());
      spare.pop_back();
    }
    row(item, cells);
    rows.push(std::move(cells));
  });
  auto answer = requestOrReport(context, "GET", relUrl, {200}, [&](std::string_view piece) { feed->feed(piece); });
  if (!answer) return 1;
  if (!answer->streamed) feed->feed(answer->body);
  const base::Status failed = feed->finish();
  rows.finish();
  if (failed) return failedDecode(context, *failed);
  if (empty) table.append({std::string(notice)});

  context.printTable(table);
  context.print("\n");
  return 0;
}

inline std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace commands

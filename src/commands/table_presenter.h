// The table presenter: the bordered tables, framed notices and worded
// messages made for a person at a terminal, with failures on standard output.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include "base/background_queue.h"
#include "commands/presenter.h"
#include "commands/records.h"
#include "table/table.h"
#include "text/width.h"

namespace commands {

// The environment variable that forces the East-Asian width mode ("1") or
// the normal one (any other non-empty value) for tables.
inline constexpr const char* kWidthOverrideVariable = "PX_EAST_ASIAN_WIDTH";

class TablePresenter final : public Presenter {
 public:
  TablePresenter(std::FILE* out, std::FILE* err, text::WidthMode widthMode);
  ~TablePresenter() override;

  void begin(int emptyLines) override;
  std::FILE* traceStream() const override { return out_; }
  void traceNote(std::string_view text) override;

  void beginList(const ListShape& shape) override;
  void listed(const session::Server& record) override { row(record); }
  void listed(const session::Project& record) override { row(record); }
  void listed(const session::JobPlan& record) override { row(record); }
  void listed(const session::Environment& record) override { row(record); }
  void endList() override;
  void abandonList() override;

  void page(const PageOutcome& page) override;
  void sessionState(const SessionState& state) override;
  void notice(const Notice& notice) override;
  void failure(const Failure& failure) override;

 private:
  // A long list is never in memory whole: each entry becomes its row's cells
  // at once (and is dropped), and the cells go to a second thread, which lays
  // the row out (and renders it ahead) while the next entries are read. Cells
  // the table is done with come back to be filled again: the reading thread
  // then neither frees what the other thread read nor takes fresh memory for
  // every row. Batches of 1,024 rows: waking the other thread costs tens of
  // microseconds on a virtual machine, and the last batch, laid out after the
  // last entry, is still short.
  struct List {
    explicit List(text::WidthMode widthMode, const ListShape& shape);
    table::Table table;
    ListShape shape;
    bool empty = true;
    std::vector<Cells> spare;
    base::BackgroundQueue<Cells> rows;
  };

  template <class Record>
  void row(const Record& record) {
    if (list_->empty) list_->table.setHeader(list_->shape.header);  // before the first row, which is not yet sent
    list_->empty = false;
    Cells cells;
    if (!list_->spare.empty()) {
      cells = std::move(list_->spare.back());
      list_->spare.pop_back();
    }
    cellsOf(record, cells, "\n");  // host names one per line
    list_->rows.push(std::move(cells));
  }

  void print(std::string_view text) const;
  void printTable(const table::Table& table) const;

  std::FILE* out_;
  std::FILE* err_;
  text::WidthMode widthMode_;
  std::unique_ptr<List> list_;
};

}  // namespace commands

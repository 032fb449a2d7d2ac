// The tab-separated presenter: one line per record, cells separated by one
// tab, no header, no borders, no wrapping. Inside a cell a tab, line feed,
// carriage return and backslash are written \t, \n, \r and \\, and the other
// controls a table shows as U+FFFD are shown so here too. The debug trace,
// notices and failures go to standard error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "commands/data_presenter.h"
#include "commands/records.h"

namespace commands {

// `text` as one tab-separated cell, appended to `out`.
void appendTsvCell(std::string& out, std::string_view text);

class TsvPresenter final : public DataPresenter {
 public:
  using DataPresenter::DataPresenter;

  void beginList(const ListShape&) override {}
  void listed(const session::Server& record) override { line(record); }
  void listed(const session::Project& record) override { line(record); }
  void listed(const session::JobPlan& record) override { line(record); }
  void listed(const session::Environment& record) override { line(record); }
  void endList() override {}

  void page(const PageOutcome& page) override;
  void sessionState(const SessionState& state) override;

 private:
  template <class Record>
  void line(const Record& record) {
    cellsOf(record, cells_, ",");  // several host names in one cell
    writeLine(cells_);
  }
  void writeLine(const Cells& cells);

  Cells cells_;         // one record's cells, their room kept
  std::string buffer_;  // one line's text, its room kept
};

}  // namespace commands

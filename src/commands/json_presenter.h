// The JSON presenter: standard output holds exactly one JSON document and a
// line feed. Listings are written record by record as they are read; the
// debug trace, notices and failures go to standard error.
#pragma once

#include <cstdio>
#include <string>

#include "commands/data_presenter.h"

namespace commands {

class JsonPresenter final : public DataPresenter {
 public:
  using DataPresenter::DataPresenter;

  void beginList(const ListShape& shape) override;
  void listed(const session::Server& record) override { element(record); }
  void listed(const session::Project& record) override { element(record); }
  void listed(const session::JobPlan& record) override { element(record); }
  void listed(const session::Environment& record) override { element(record); }
  void endList() override;

  void page(const PageOutcome& page) override;
  void sessionState(const SessionState& state) override;

 private:
  template <class Record>
  void element(const Record& record);

  bool started_ = false;
  std::string buffer_;  // one element's text, its room kept from one to the next
};

}  // namespace commands

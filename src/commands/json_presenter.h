// The JSON presenter: standard output holds exactly one JSON document and a
// line feed. Listings are written record by record as they are read; the
// debug trace, notices and failures go to standard error.
#pragma once

#include <cstdio>
#include <string>

#include "commands/presenter.h"

namespace commands {

class JsonPresenter final : public Presenter {
 public:
  JsonPresenter(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void begin(int) override {}
  std::FILE* traceStream() const override { return err_; }
  void traceNote(std::string_view text) override;

  void beginList(const ListShape& shape) override;
  void listed(const session::Server& record) override { element(record); }
  void listed(const session::Project& record) override { element(record); }
  void listed(const session::JobPlan& record) override { element(record); }
  void listed(const session::Environment& record) override { element(record); }
  void endList() override;
  void abandonList() override {}

  void page(const PageOutcome& page) override;
  void sessionState(const SessionState& state) override;
  void notice(const Notice& notice) override;
  void failure(const Failure& failure) override;

 private:
  template <class Record>
  void element(const Record& record);
  void write(std::string_view text) const;

  std::FILE* out_;
  std::FILE* err_;
  bool started_ = false;
  std::string buffer_;  // one element's text, its room kept from one to the next
};

}  // namespace commands

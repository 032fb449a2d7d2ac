// What the machine-readable presenters share: standard output holds their
// data and nothing else; the debug trace, notices and failures go to
// standard error, in the words the table format prints.
#pragma once

#include <cstdio>
#include <string_view>

#include "commands/presenter.h"

namespace commands {

class DataPresenter : public Presenter {
 public:
  DataPresenter(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void begin(int) override {}
  std::FILE* traceStream() const override { return err_; }
  void traceNote(std::string_view text) override { writeError(text); }
  void abandonList() override {}
  void notice(const Notice& notice) override;
  void failure(const Failure& failure) override;

 protected:
  void write(std::string_view text) const { std::fwrite(text.data(), 1, text.size(), out_); }
  void writeError(std::string_view text) const { std::fwrite(text.data(), 1, text.size(), err_); }
  // A refused target listing holds the server's reasons, not target names:
  // they go to standard error, one per line, and nothing to the output.
  void refusedTargets(const PageOutcome& page) const;

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace commands

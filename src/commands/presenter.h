// The presenter of a run: the one place that turns what the handlers found
// into bytes on the run's streams. A new output format is a new presenter.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "commands/outcome.h"
#include "session/inventory.h"

namespace commands {

// What a listing looks like where it is shown as a table: its columns and
// the text of an empty list.
struct ListShape {
  std::vector<std::string> header;
  std::string emptyNotice;
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // The start of a command's output: `emptyLines` where a table is shown.
  virtual void begin(int emptyLines) = 0;
  // Where the debug trace of the exchanges goes.
  virtual std::FILE* traceStream() const = 0;
  // A debug note of the command itself.
  virtual void traceNote(std::string_view text) = 0;

  // A listing: begin, the records in the server's order as they are read,
  // and end once the list was read whole, or abandon when a failure follows.
  virtual void beginList(const ListShape& shape) = 0;
  virtual void listed(const session::Server& record) = 0;
  virtual void listed(const session::Project& record) = 0;
  virtual void listed(const session::JobPlan& record) = 0;
  virtual void listed(const session::Environment& record) = 0;
  virtual void endList() = 0;
  virtual void abandonList() = 0;

  virtual void page(const PageOutcome& page) = 0;
  virtual void sessionState(const SessionState& state) = 0;
  virtual void notice(const Notice& notice) = 0;
  virtual void failure(const Failure& failure) = 0;
};

}  // namespace commands

// What a command's handler runs with: the command itself (for its flags and
// usage text), the run's environment, the stored session when its row needs
// one, the transport of its exchanges and the presenter of its output.
#pragma once

#include <string>
#include <string_view>

#include "cli/command.h"
#include "commands/presenter.h"
#include "http/environment.h"
#include "session/load_session.h"
#include "session/transport.h"

namespace commands {

class Context {
 public:
  Context(cli::Command& command, http::Environment environment, Presenter& presenter, bool debug);

  const http::Environment& environment() const { return environment_; }
  Presenter& presenter() const { return presenter_; }

  // The stored session, once the run loaded it (rows that need one).
  session::LoadedSession session;
  session::Transport transport;

  // The command's usage text.
  std::string usageText() const { return command_.usageText(); }
  // The value of the command's string flag `name`.
  std::string flag(std::string_view name) const;
  // Whether the command line gave the command's flag `name`.
  bool flagGiven(std::string_view name) const;

  // Hands the failure to the presenter; gives the exit status 1.
  int fail(Failure failure) const;

 private:
  cli::Command& command_;
  http::Environment environment_;
  Presenter& presenter_;
};

}  // namespace commands

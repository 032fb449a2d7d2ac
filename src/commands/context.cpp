/*
 * Backs the handler's context: the constructor takes the debug switch and the presenter's trace
 * stream into the transport, and flag lookups read the command's flag set.
 */
#include "commands/context.h"

namespace commands {

Context::Context(cli::Command& command, http::Environment environment, Presenter& presenter, bool debug)
    : command_(command), environment_(std::move(environment)), presenter_(presenter) {
  transport.debug = debug;
  transport.traceStream = presenter.traceStream();
}

std::string Context::flag(std::string_view name) const {
  const cli::Flag* flag = command_.flags().lookup(name);
  // An unknown flag name reads as empty, just like a flag set to empty.
  return flag ? flag->stringValue() : std::string();
}

bool Context::flagGiven(std::string_view name) const {
  const cli::Flag* flag = command_.flags().lookup(name);
  return flag != nullptr && flag->changed();
}

int Context::fail(Failure failure) const {
  presenter_.failure(failure);
  return 1;
}

}  // namespace commands

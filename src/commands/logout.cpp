// px logout: ends the session on this machine by deleting the login file.
#include "commands/context.h"
#include "commands/messages.h"
#include "commands/request.h"
#include "session/login_file.h"
#include "session/source.h"

namespace commands {

int runLogout(Context& context, const cli::Args&) {
  context.print("\n\n");
  const std::optional<session::Source> source = sessionOrReport(context);
  if (!source) return 1;
  // A session held in the environment ends with the variables; there is
  // nothing here to remove.
  if (source->fromEnvironment()) {
    context.print(messages::kNoFileToRemove);
    return 0;
  }
  const base::Result<bool> removed = session::removeLoginFile(source->loginFile);
  // A session that is there but cannot be deleted is still open: that is a
  // failure, not a missing session.
  if (!removed) {
    context.print(removed.error().message + "\n");
    return 1;
  }
  context.print(removed.value() ? messages::loggedOut() : messages::noSessionToEnd());
  return 0;
}

}  // namespace commands

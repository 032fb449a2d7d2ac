// px logout: ends the session on this machine by deleting the login file.
#include "commands/context.h"
#include "commands/messages.h"
#include "commands/request.h"
#include "session/login_file.h"

namespace commands {

int runLogout(Context& context, const cli::Args&) {
  context.print("\n\n");
  const std::optional<std::string> path = loginFileOrReport(context);
  if (!path) return 1;
  const base::Result<bool> removed = session::removeLoginFile(*path);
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

// px status: checks whether the stored session still works.
#include "commands/context.h"
#include "commands/messages.h"
#include "commands/request.h"
#include "session/source.h"

namespace commands {

// Reports a state, so every outcome but a session the environment names
// wrongly (or a home directory that cannot be found) ends with status 0.
int runStatus(Context& context, const cli::Args&) {
  context.print("\n");
  const std::optional<session::Source> source = sessionOrReport(context);
  if (!source) return 1;
  if (auto failure = session::loadSession(*source, context.client)) {
    context.print(std::string(messages::loadFailure(*failure)) + "\n");
    return 0;
  }
  if (source->fromEnvironment()) context.print(messages::kEnvironmentSession);
  session::CallResult check = callServer(context.client, "GET", "group/list", "text/xml");
  if (check.error) {
    context.print(messages::unableToConnect(context.client) + std::string(messages::kNewLoginNeeded) + "\n");
    return 0;
  }
  if (check.status != 200) {
    context.print(messages::unacceptedStatus(context.client, check.status));
    return 0;
  }
  context.print(messages::loggedIn(session::serverText(context.client)));
  return 0;
}

}  // namespace commands

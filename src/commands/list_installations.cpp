// px listInstallations SERVER_NAME: the installations of one server.
#include "commands/listing.h"
#include "commands/messages.h"

namespace commands {

int runListInstallations(Context& context, const cli::Args& args) {
  const std::string& server = args[0];  // the only word: the row says so
  const std::optional<std::string> segment = pathSegment(server);
  if (!segment) return context.fail(invalidName("server", server));
  const std::string segments[] = {*segment};
  return runListing(
      context, session::kListInstallations, session::operationPath(session::kListInstallations, segments),
      session::environmentFeed,
      {{"Name", "Environment", "Live?", "Approval group", "Enabled?"}, messages::noInstallations(server)});
}

}  // namespace commands

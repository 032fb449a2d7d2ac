// px listServers: the server machines the server manages.
#include "commands/listing.h"
#include "commands/messages.h"

namespace commands {

int runListServers(Context& context, const cli::Args&) {
  return runListing(
      context, session::kListServers, session::operationPath(session::kListServers), session::serverFeed,
      {{"Display name", "Hostnames", "OS type & Version", "Enabled?"}, std::string(messages::kNoServers)});
}

}  // namespace commands

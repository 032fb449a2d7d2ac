// px listProjects: the projects on the server.
#include "commands/listing.h"
#include "commands/messages.h"

namespace commands {

int runListProjects(Context& context, const cli::Args&) {
  return runListing(context, session::kListProjects, session::operationPath(session::kListProjects),
                    session::projectFeed, {{"Name", "Description"}, std::string(messages::kNoProjects)});
}

}  // namespace commands

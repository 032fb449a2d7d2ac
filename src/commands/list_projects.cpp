// px listProjects: the projects on the server.
#include "commands/context.h"
#include "commands/listing.h"
#include "commands/messages.h"
#include "commands/request_paths.h"

namespace commands {
namespace {

void projectRow(const session::Project& project, Cells& cells) { setCells(cells, {project.name, project.description}); }

}  // namespace

int runListProjects(Context& context, const cli::Args&) {
  context.print("\n");
  return runListing(context, kProjectListPath, session::projectFeed, {"Name", "Description"}, projectRow,
                    messages::kNoProjects);
}

}  // namespace commands

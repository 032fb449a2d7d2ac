// px listProjects: the projects on the server.
#include "cmd/commands.h"
#include "cmd/inventory.h"
#include "cmd/listing.h"

namespace cmd {
namespace {

// The cells follow the header order of runListProjects: Name, then Description.
void projectRow(const Project& project, Cells& cells) { setCells(cells, {project.Name, project.Description}); }

// Any arguments are ignored, and an empty list prints the notice row instead of a header.
int runListProjects(cli::Command&, const cli::Args&) {
  print("\n");
  return runListing("project/list", projectFeed, {"Name", "Description"}, projectRow,
                    "No projects available to show");
}

}  // namespace

cli::Command listProjectsCmd("listProjects", "Lists the available projects in Plexaro.",
                             "Lists the available projects in Plexaro.", runListProjects);

}  // namespace cmd

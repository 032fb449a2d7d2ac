// px listInstallations SERVER_NAME: the installations of one server.
#include "cmd/commands.h"
#include "cmd/inventory.h"
#include "cmd/listing.h"
#include "cmd/reactions.h"
#include "cmd/request.h"

namespace cmd {

// Filled from the one argument and also used, unescaped, in the empty-list notice.
std::string serverName;

namespace {

// An installation without an environment type shows both of its cells
// empty.
void environmentRow(const Environment& environment, Cells& cells) {
  // A local default-constructed type lets one setCells call cover both cases; `type` refers to it
  // only within this call.
  const EnvType none;
  const EnvType& type = environment.EnvType ? *environment.EnvType : none;
  setCells(cells, {environment.Name, environment.EnvTypeName, type.Live, type.ConfigurationApprovalGroup,
                   boolText(environment.EnvironmentEnabled)});
}

// Takes exactly one argument, the server name. A name that pathSegment rejects ends the command
// with invalidName's status before any request is sent.
int runListInstallations(cli::Command& command, const cli::Args& args) {
  print("\n");
  if (args.size() != 1) {
    command.printUsage();
    return 1;
  }
  serverName = args[0];
  auto server = pathSegment(serverName);
  if (!server) return invalidName("server", serverName);
  // The server "web01" gives "environment/web01/list"; the name goes into the path only in its
  // escaped form.
  return runListing("environment/" + *server + "/list", environmentFeed,
                    {"Name", "Environment", "Live?", "Approval group", "Enabled?"}, environmentRow,
                    "No installations available to show for server '" + serverName + "'");
}

}  // namespace

cli::Command listInstallationsCmd("listInstallations SERVER_NAME",
                                  "Lists the available installations for a server in Plexaro.",
                                  "Lists the available installations for a server in Plexaro.",
                                  runListInstallations);

}  // namespace cmd

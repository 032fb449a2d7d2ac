// px listServers: the server machines the server manages.
#include "cmd/commands.h"
#include "cmd/inventory.h"
#include "cmd/listing.h"

namespace cmd {
namespace {

std::vector<std::string> serverRow(const Server& server) {
  std::string hostnames;
  for (std::size_t i = 0; i < server.Hostnames.size(); ++i) {
    if (i > 0) hostnames += '\n';
    hostnames += server.Hostnames[i];
  }
  return {server.Displayname, std::move(hostnames), server.Product + " " + server.Version,
          boolText(server.ServerEnabled)};
}

int runListServers(cli::Command&, const cli::Args&) {
  print("\n");
  return runListing("server/list", serverFeed,
                    {"Display name", "Hostnames", "OS type & Version", "Enabled?"}, serverRow,
                    "No servers available to show");
}

}  // namespace

cli::Command listServersCmd("listServers", "Lists the available servers in Plexaro.",
                            "Lists the available servers in Plexaro.", runListServers);

}  // namespace cmd

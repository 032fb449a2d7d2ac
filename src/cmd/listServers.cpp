// px listServers: the server machines the server manages.
#include "cmd/commands.h"
#include "cmd/inventory.h"
#include "cmd/listing.h"

namespace cmd {
namespace {

// Host names one per line; product and version in one cell.
void serverRow(const Server& server, Cells& cells) {
  setCells(cells, {server.Displayname, {}, server.Product, boolText(server.ServerEnabled)});
  for (std::size_t i = 0; i < server.Hostnames.size(); ++i) {
    if (i > 0) cells[1] += '\n';
    cells[1] += server.Hostnames[i];
  }
  cells[2] += ' ';
  cells[2] += server.Version;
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

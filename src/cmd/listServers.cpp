// px listServers: the server machines the server manages.
#include "cmd/commands.h"
#include "cmd/inventory.h"
#include "cmd/listing.h"

namespace cmd {
namespace {

// Takes the server by value to move its texts into the row.
std::vector<std::string> serverRow(Server server) {
  std::size_t length = 0;
  for (const std::string& name : server.Hostnames) length += name.size() + 1;
  std::string hostnames;
  hostnames.reserve(length);
  for (std::size_t i = 0; i < server.Hostnames.size(); ++i) {
    if (i > 0) hostnames += '\n';
    hostnames += server.Hostnames[i];
  }
  std::string os = std::move(server.Product);
  os.append(" ").append(server.Version);
  // Built in place: a braced list would copy every text once more.
  std::vector<std::string> row;
  row.reserve(4);
  row.push_back(std::move(server.Displayname));
  row.push_back(std::move(hostnames));
  row.push_back(std::move(os));
  row.push_back(boolText(server.ServerEnabled));
  return row;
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

// px listServers: the server machines the server manages.
#include "commands/context.h"
#include "commands/listing.h"
#include "commands/messages.h"
#include "commands/request_paths.h"

namespace commands {
namespace {

// Host names one per line; product and version in one cell.
void serverRow(const session::Server& server, Cells& cells) {
  setCells(cells, {server.displayname, {}, server.product, boolText(server.serverEnabled)});
  for (std::size_t i = 0; i < server.hostnames.size(); ++i) {
    if (i > 0) cells[1] += '\n';
    cells[1] += server.hostnames[i];
  }
  cells[2] += ' ';
  cells[2] += server.version;
}

}  // namespace

int runListServers(Context& context, const cli::Args&) {
  context.print("\n");
  return runListing(context, kServerListPath, session::serverFeed,
                    {"Display name", "Hostnames", "OS type & Version", "Enabled?"}, serverRow, messages::kNoServers);
}

}  // namespace commands

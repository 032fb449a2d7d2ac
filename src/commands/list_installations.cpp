// px listInstallations SERVER_NAME: the installations of one server.
#include "commands/context.h"
#include "commands/listing.h"
#include "commands/messages.h"

namespace commands {
namespace {

// An installation without an environment type shows both of its cells
// empty.
void environmentRow(const session::Environment& environment, Cells& cells) {
  const session::EnvType none;
  const session::EnvType& type = environment.envType ? *environment.envType : none;
  setCells(cells, {environment.name, environment.envTypeName, type.live, type.configurationApprovalGroup,
                   boolText(environment.environmentEnabled)});
}

}  // namespace

int runListInstallations(Context& context, const cli::Args& args) {
  context.print("\n");
  if (args.size() != 1) {
    context.printUsage();
    return 1;
  }
  const std::string& server = args[0];
  auto segment = pathSegment(server);
  if (!segment) return invalidName(context, "server", server);
  return runListing(context, "environment/" + *segment + "/list", session::environmentFeed,
                    {"Name", "Environment", "Live?", "Approval group", "Enabled?"}, environmentRow,
                    messages::noInstallations(server));
}

}  // namespace commands

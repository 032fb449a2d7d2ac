#include "cmd/root.h"

#include <cstdio>

#include "cli/execute.h"
#include "cmd/commands.h"
#include "cmd/pxclient.h"

namespace cmd {

cli::Command RootCmd("px", "Command line interface for the Plexaro tool.",
                     "Plexaro CLI - Command line interface for the Plexaro tool.");

bool debug = false;

namespace {

// Builds the tree in its fixed order; the order of the root's children shows
// in the suggestions for a mistyped command.
void startUp() {
  RootCmd.addCommand(deployCmd);
  RootCmd.addCommand(listInstallationsCmd);
  RootCmd.addCommand(listJobPlansCmd);
  RootCmd.addCommand(listProjectsCmd);
  RootCmd.addCommand(listServersCmd);
  RootCmd.addCommand(listTargetsCmd);
  RootCmd.addCommand(loginCmd);
  declareLoginFlags();
  RootCmd.addCommand(logoutCmd);
  RootCmd.persistentFlags().addBool(&debug, "debug", "d", false, "Shows debugging information.");
  pxClient = PXClient{};
  RootCmd.addCommand(startJobPlanCmd);
  RootCmd.addCommand(statusCmd);
}

}  // namespace

int Execute(int argc, char** argv) {
  startUp();
  cli::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = cli::execute(RootCmd, args, stdout, stderr);
  std::fflush(stdout);
  return status;
}

}  // namespace cmd

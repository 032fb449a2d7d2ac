// The root command, the global --debug switch and the program's entry.
#pragma once

#include "cli/command.h"

namespace cmd {

extern cli::Command RootCmd;

// Set by --debug / -d: trace every request on standard output.
extern bool debug;

// Builds the command tree, runs it on the process arguments and gives the
// exit status of the run.
int Execute(int argc, char** argv);

}  // namespace cmd

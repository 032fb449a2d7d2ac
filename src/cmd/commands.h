// The subcommand records and the globals their flags and arguments fill.
#pragma once

#include <string>

#include "cli/command.h"

namespace cmd {

extern cli::Command deployCmd;
extern cli::Command listInstallationsCmd;
extern cli::Command listJobPlansCmd;
extern cli::Command listProjectsCmd;
extern cli::Command listServersCmd;
extern cli::Command listTargetsCmd;
extern cli::Command loginCmd;
extern cli::Command logoutCmd;
extern cli::Command startJobPlanCmd;
extern cli::Command statusCmd;

// Declares --url, --username and --password on loginCmd.
void declareLoginFlags();

// Flag variables of `login`.
extern std::string pxUrl;
extern std::string username;
extern std::string password;

// Argument globals, each filled by the one command that runs.
extern std::string serverName;
extern std::string projectName;
extern std::string targetName;
extern std::string deployPackage;
extern std::string jobPlanId;

}  // namespace cmd

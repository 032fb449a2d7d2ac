// The user's home directory.
#pragma once

#include <string>

#include "base/result.h"

namespace cmd {

// The home directory: $HOME when set and not empty, else the password
// database entry of the real user (via "getent"), else what "sh -c 'cd &&
// pwd'" prints. The first success is remembered for the rest of the run.
// When the lookup fails it prints the failure and ends the process with
// status 1.
std::string getHome();

// The lookup itself, without remembering and without ending the process.
base::Result<std::string> lookUpHome();

}  // namespace cmd

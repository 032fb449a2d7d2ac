// The user's home directory.
#pragma once

#include <string>

#include "base/result.h"
#include "http/environment.h"

namespace session {

// The home directory: HOME when set and not empty, else the password
// database entry of the real user (via "getent"), else what "sh -c 'cd &&
// pwd'" prints, both programs found through PATH. A failure's message is
// what the user is shown.
base::Result<std::string> lookUpHome(const http::Environment& env);

}  // namespace session

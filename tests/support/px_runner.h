// Runs the built px the way a user would, with its own HOME.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

// Path of the built px.
std::string pxBinary();

// Runs px with `args` and HOME set to `home`; `extraEnv` adds to (or
// replaces) the base environment.
ProcessResult runPx(const std::string& home, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& extraEnv = {});

// What a login to `url` with `token` leaves in the login file.
std::string loginFileFor(const std::string& host, const std::string& path, const std::string& token);

}  // namespace testsupport

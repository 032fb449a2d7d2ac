// px deploy: runs a deployment of a project's package to a target.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace commands {

// True for "@@KEY@@=VALUE": one "=", a key that begins and ends with "@@".
bool isDictionaryArg(std::string_view arg);

struct DeployArguments {
  std::string project;
  std::string package;  // empty: the latest
  std::string target;
  std::vector<std::string> items;  // the dictionary items
};

// Reads PROJECT [PACKAGE] TARGET [ITEM ...], or nothing when the arguments
// do not fit.
std::optional<DeployArguments> parseArguments(const cli::Args& args);

// The server, installation and configuration names of a target, or nothing
// when the target does not have exactly three dot-separated parts.
std::optional<std::array<std::string, 3>> splitTarget(std::string_view target);

// The path and query of a deployment run below the web-service root, for
// the project already made a path segment: each target part is escaped as one
// segment, the package name and each item as a query value.
std::string deploymentPath(std::string_view projectSegment, const DeployArguments& arguments,
                           const std::array<std::string, 3>& target);

}  // namespace commands

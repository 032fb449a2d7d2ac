// Test support: runs a command tree with both streams captured in memory.
#pragma once

#include <string>

#include "cli/command.h"

namespace cli {

struct Captured {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs execute() on `root` with `args`, the streams captured in memory.
Captured runCaptured(Command& root, const Args& args);

}  // namespace cli

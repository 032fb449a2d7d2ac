// Running a command tree on a command line.
#pragma once

#include <cstdio>

#include "cli/command.h"

namespace cli {

// Runs the tree on the words after the program name. Help texts go to `out`; error reports and usage texts to
// `err`, and the error message again to `out`: a program on this framework writes its own failures to `out`, so
// a caller that reads only that stream learns why a mistyped command line failed too. Gives the exit status: the
// handler's, or 0/1.
int execute(Command& root, const Args& args, std::FILE* out, std::FILE* err);

}  // namespace cli

// Runs a program and captures its standard output.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace man {

// Runs argv[0] (a path) with the arguments after it, standard input from
// /dev/null and standard error passed through; gives what it wrote on
// standard output, or an error when it cannot be started, is killed or
// ends with a status other than 0.
base::Result<std::string> runProgram(const std::vector<std::string>& argv);

}  // namespace man

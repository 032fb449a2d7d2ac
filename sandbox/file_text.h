// Reading a small file whole, with the system's reason when that fails.
#pragma once

#include <string>

#include "base/result.h"

namespace sandbox {

// The bytes of the file at `path`, or the system's reason for not giving
// them ("No such file or directory", "Is a directory", ...).
base::Result<std::string> readFileText(const std::string& path);

}  // namespace sandbox

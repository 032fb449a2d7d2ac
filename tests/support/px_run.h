// Runs the built px with a time limit of the test's choosing and with
// variables of the base environment changed or removed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

struct PxRun {
  std::string home{};  // HOME, unless `env` changes it
  std::vector<std::string> args{};
  // px is killed (SIGKILL) after this long; its status is then 128 + 9.
  double timeoutSeconds = 300;
  // Changes to the base environment: a value sets the variable, nullopt
  // removes it.
  std::map<std::string, std::optional<std::string>> env{};
  std::string workingDirectory{};  // px's working directory; the tests' own when empty
  // When set (the tests running as root), px runs as this user ID, with the
  // group ID of the same number and no other groups.
  std::optional<unsigned> user{};
};

ProcessResult runPxWith(const PxRun& run);

}  // namespace testsupport

// Runs the built px the way a user would: with its own HOME, a time limit of
// the test's choosing and variables of the base environment changed or
// removed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

// Path of the built px.
std::string pxBinary();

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

// Runs px with `args` and HOME set to `home`; `extraEnv` adds to (or
// replaces) the base environment.
ProcessResult runPx(const std::string& home, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& extraEnv = {});

// What a login to `url` with `token` leaves in the login file.
std::string loginFileFor(const std::string& host, const std::string& path, const std::string& token);

// One run of px in a table of cases: its words, everything it should print
// on standard output, and its exit status.
struct RunCase {
  std::vector<std::string> args;
  std::string out;
  int status;
};

}  // namespace testsupport

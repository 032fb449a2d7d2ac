/*
 * Runs a program through base::runCapturingOutput and turns the outcome into a result. A spawn
 * failure, a kill or a nonzero exit becomes an error text; otherwise the captured standard output
 * is returned.
 */
#include "man/run_program.h"

#include <sys/wait.h>

#include <cstring>

#include "base/process.h"

namespace man {
namespace {

std::string describe(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& word : argv) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

base::Result<std::string> runProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return base::Error{"no program to run"};
  auto run = base::runCapturingOutput(argv[0], argv);
  if (const auto* failure = std::get_if<base::SpawnFailure>(&run)) {
    // A pipe failure occurs before the program itself is started, so its message names only the
    // pipe step.
    if (failure->step == base::SpawnFailure::Step::kPipe) {
      return base::Error{std::string("pipe: ") + std::strerror(failure->error)};
    }
    return base::Error{"cannot run " + argv[0] + ": " + std::strerror(failure->error)};
  }
  base::Finished& finished = std::get<base::Finished>(run);
  const int status = finished.waitStatus;
  // Death by a signal fails WIFEXITED, and an exit code other than 0 fails the second test. Both
  // cases report the raw wait status.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string message = "\"";
    message.append(describe(argv)).append("\" failed (wait status ").append(std::to_string(status)).append(")");
    return base::Error{message};
  }
  return std::move(finished.output);
}

}  // namespace man

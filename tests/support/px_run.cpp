/*
 * Builds the command line for a px run: with `user` set it is wrapped in setpriv to switch user
 * and group ID and drop extra groups; the run's changes are then applied over the base environment
 * for `home`, where a nullopt value removes a variable.
 */
#include "support/px_run.h"

#include "support/px_runner.h"

namespace testsupport {

ProcessResult runPxWith(const PxRun& run) {
  std::vector<std::string> argv;
  if (run.user) {
    const std::string id = std::to_string(*run.user);
    argv = {"/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
  }
  argv.push_back(pxBinary());
  argv.insert(argv.end(), run.args.begin(), run.args.end());
  ProcessOptions options;
  options.env = baseEnvironment(run.home);
  for (const auto& [name, value] : run.env) {
    if (value) {
      options.env[name] = *value;
    } else {
      options.env.erase(name);
    }
  }
  options.timeoutSeconds = run.timeoutSeconds;
  options.workingDirectory = run.workingDirectory;
  return runProcess(argv, options);
}

}  // namespace testsupport

/*
 * Locates the built px and runs it for tests: runPxWith starts from the base environment for HOME,
 * applies the run's changes and may switch user through setpriv; runPx is the short form;
 * loginFileFor gives the text of a login file.
 */
#include "support/px_runner.h"

namespace testsupport {

// PX_BINARY is fixed when the tests are compiled.
std::string pxBinary() { return PX_BINARY; }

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

ProcessResult runPx(const std::string& home, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& extraEnv) {
  // Uses ProcessOptions' default limit (60 seconds), not PxRun's 300.
  PxRun run{.home = home, .args = args, .timeoutSeconds = ProcessOptions{}.timeoutSeconds};
  for (const auto& [name, value] : extraEnv) run.env[name] = value;
  return runPxWith(run);
}

// The scheme is always "http" and the other fields are fixed; only host, path and token vary,
// inserted as given.
std::string loginFileFor(const std::string& host, const std::string& path, const std::string& token) {
  return "{\n\t\"url\": {\n\t\t\"Scheme\": \"http\",\n\t\t\"Opaque\": \"\",\n\t\t\"User\": null,\n"
         "\t\t\"Host\": \"" +
         host + "\",\n\t\t\"Path\": \"" + path +
         "\",\n"
         "\t\t\"RawPath\": \"\",\n\t\t\"ForceQuery\": false,\n\t\t\"RawQuery\": \"\",\n"
         "\t\t\"Fragment\": \"\",\n\t\t\"RawFragment\": \"\"\n\t},\n"
         "\t\"token\": \"" +
         token + "\",\n\t\"param1\": \"pxadmin\",\n\t\"param2\": \"\"\n}";
}

}  // namespace testsupport

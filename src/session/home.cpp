#include "session/home.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "base/process.h"
#include "base/trim.h"

namespace session {
namespace {

// The path of `program` found through $PATH, or nothing. An empty entry of
// the list stands for the working directory, as in the shell; an unset or
// empty PATH names no directory at all, so that nothing is run from wherever
// the user happens to be.
std::optional<std::string> findInPath(const http::Environment& env, const std::string& program) {
  const std::string path = env("PATH");
  if (path.empty()) return std::nullopt;
  std::string_view dirs = path;
  while (true) {
    std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.append("/").append(program);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

// Runs a program found through $PATH and gives its standard output, or the
// failure in the words a user sees.
base::Result<std::string> runCapture(const http::Environment& env, const std::string& program,
                                     std::vector<std::string> args) {
  auto path = findInPath(env, program);
  if (!path) {
    return base::Error{"exec: \"" + program + "\": executable file not found in $PATH"};
  }
  args.insert(args.begin(), program);
  auto run = base::runCapturingOutput(*path, args);
  if (const auto* failure = std::get_if<base::SpawnFailure>(&run)) {
    if (failure->step == base::SpawnFailure::Step::kPipe) {
      return base::Error{std::string("pipe: ") + std::strerror(failure->error)};
    }
    return base::Error{"fork/exec " + *path + ": " + std::strerror(failure->error)};
  }
  base::Finished& finished = std::get<base::Finished>(run);
  const int status = finished.waitStatus;
  if (WIFSIGNALED(status)) return base::Error{std::string("signal: ") + strsignal(WTERMSIG(status))};
  if (WEXITSTATUS(status) != 0) return base::Error{"exit status " + std::to_string(WEXITSTATUS(status))};
  return std::move(finished.output);
}

// The sixth field of a password database line, when it has one.
std::optional<std::string> homeFromPasswd(std::string_view line) {
  line = base::trimSpace(line);
  if (line.empty()) return std::nullopt;
  std::vector<std::string_view> fields;
  while (fields.size() < 6) {
    std::size_t colon = line.find(':');
    fields.push_back(line.substr(0, colon));
    if (colon == std::string_view::npos) break;
    line.remove_prefix(colon + 1);
  }
  if (fields.size() < 6) return std::nullopt;
  return std::string(fields[5]);
}

}  // namespace

base::Result<std::string> lookUpHome(const http::Environment& env) {
  if (std::string home = env("HOME"); !home.empty()) return home;

  auto passwd = runCapture(env, "getent", {"passwd", std::to_string(getuid())});
  if (!passwd) return passwd.error();
  if (auto home = homeFromPasswd(passwd.value())) return *home;

  auto shell = runCapture(env, "sh", {"-c", "cd && pwd"});
  if (!shell) return shell.error();
  std::string_view home = base::trimSpace(shell.value());
  if (home.empty()) return base::Error{"blank output when reading home directory"};
  return std::string(home);
}

}  // namespace session

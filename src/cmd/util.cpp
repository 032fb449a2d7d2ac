#include "cmd/util.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

extern char** environ;

namespace cmd {
namespace {

std::string_view trimSpace(std::string_view s) {
  const char* ws = " \t\n\r\v\f";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// The path of `program` found through $PATH, or nothing. An empty entry of
// the list stands for the working directory, as in the shell; an unset or
// empty PATH names no directory at all, so that nothing is run from wherever
// the user happens to be.
std::optional<std::string> findInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || *path == '\0') return std::nullopt;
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
base::Result<std::string> runCapture(const std::string& program, std::vector<std::string> args) {
  auto path = findInPath(program);
  if (!path) {
    return base::Error{"exec: \"" + program + "\": executable file not found in $PATH"};
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return base::Error{std::string("pipe: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, path->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return base::Error{"fork/exec " + *path + ": " + std::strerror(rc)};
  }
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return base::Error{std::string("signal: ") + strsignal(WTERMSIG(status))};
  if (WEXITSTATUS(status) != 0) return base::Error{"exit status " + std::to_string(WEXITSTATUS(status))};
  return out;
}

// The sixth field of a password database line, when it has one.
std::optional<std::string> homeFromPasswd(std::string_view line) {
  line = trimSpace(line);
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

base::Result<std::string> lookUpHome() {
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home);

  auto passwd = runCapture("getent", {"passwd", std::to_string(getuid())});
  if (!passwd) return passwd.error();
  if (auto home = homeFromPasswd(passwd.value())) return *home;

  auto shell = runCapture("sh", {"-c", "cd && pwd"});
  if (!shell) return shell.error();
  std::string_view home = trimSpace(shell.value());
  if (home.empty()) return base::Error{"blank output when reading home directory"};
  return std::string(home);
}

std::string getHome() {
  static std::optional<std::string> remembered;
  if (remembered) return *remembered;
  auto home = lookUpHome();
  if (!home) {
    std::fputs((home.error().message + "\n").c_str(), stdout);
    std::fflush(stdout);
    std::exit(1);
  }
  remembered = home.value();
  return *remembered;
}

}  // namespace cmd

/*
 * Starts a program with posix_spawn, with its standard output redirected into a pipe. The parent
 * reads the pipe to end of file, then reaps the child with waitpid and returns the collected
 * output together with the wait status. Only creating the pipe and the spawn itself report
 * failure.
 */
#include "base/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace base {

std::variant<Finished, SpawnFailure> runCapturingOutput(const std::string& path, const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return SpawnFailure{SpawnFailure::Step::kPipe, errno};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);

  std::vector<char*> args;
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end right after the spawn; otherwise read would never see end of
  // file.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return SpawnFailure{SpawnFailure::Step::kSpawn, spawned};
  }

  Finished finished;
  char buffer[4096];
  while (true) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      finished.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);

  while (waitpid(pid, &finished.waitStatus, 0) < 0 && errno == EINTR) {
  }
  return finished;
}

}  // namespace base

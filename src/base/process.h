// Runs a program and captures its standard output.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace base {

struct Finished {
  std::string output;  // what it wrote on standard output
  int waitStatus = 0;  // as waitpid gives it
};

struct SpawnFailure {
  enum class Step { kPipe, kSpawn } step;
  int error;  // the errno value of the failed step
};

// Runs the program at `path` with `argv` (argv[0] included), standard input
// from /dev/null and standard error passed through, and waits for its end.
// Fails only when it cannot be started.
std::variant<Finished, SpawnFailure> runCapturingOutput(const std::string& path, const std::vector<std::string>& argv);

}  // namespace base

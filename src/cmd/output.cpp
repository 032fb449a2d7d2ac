/*
 * Writes the program's output to standard output, reports failed writes when the run ends, and
 * builds tables in a width mode read once from the environment.
 */
#include "cmd/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace cmd {

void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void reserveStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // Skips a descriptor that is open, or whose check failed for a reason other than EBADF.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower numbers are open by now, so open takes this one.
    int null = open("/dev/null", O_RDONLY);
    // If open took a different number, that descriptor is closed again so it is not leaked.
    if (null >= 0 && null != fd) close(null);
  }
}

int finishOutput(int status) {
  bool failed = std::fflush(stdout) != 0;
  if (!failed && !std::ferror(stdout)) return status;
  std::fputs("Error: cannot write to standard output\n", stderr);
  return 1;
}

text::WidthMode widthMode() {
  // The static means the environment is read only on the first call.
  static const text::WidthMode mode = text::widthModeFromEnvironment(kWidthOverrideVariable);
  return mode;
}

table::Table newTable() { return table::Table(widthMode()); }

void printTable(const table::Table& table) { table.render(print); }

}  // namespace cmd

#include "base/terminal_secret.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/held_signals.h"

namespace base {
namespace {

base::Error systemError(std::string_view step) { return base::Error{std::string(step) + ": " + std::strerror(errno)}; }

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The terminal of standard input, opened anew for reading and writing (the
// prompt must not go to standard output); standard input itself when its
// name cannot be opened.
int openTerminal() {
  if (const char* name = ttyname(STDIN_FILENO)) {
    int fd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return fd;
  }
  return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
}

// Reads up to the end of a line from `tty`; stops early, with an error,
// when `signals` (a signalfd) reports a pending signal.
base::Result<std::string> readLine(int tty, int signals) {
  std::string line;
  while (line.empty() || line.back() != '\n') {
    pollfd fds[] = {{tty, POLLIN, 0}, {signals, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return systemError("poll");
    }
    if (fds[1].revents != 0) return base::Error{"interrupted"};
    char buf[256];
    ssize_t n = read(tty, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemError("read");
    if (n == 0) break;  // end of input
    line.append(buf, static_cast<std::size_t>(n));
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace

base::Result<std::string> readSecretFromTerminal(std::string_view prompt) {
  int tty = openTerminal();
  if (tty < 0) return systemError("open terminal");
  termios saved;
  if (tcgetattr(tty, &saved) != 0) {
    auto error = systemError("terminal");
    close(tty);
    return error;
  }
  // The signals that end a run wait while echo is off and are watched for
  // through a descriptor instead: echo is back on before they act.
  base::HeldSignals held;
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGTERM);
  sigaddset(&watched, SIGHUP);
  int signals = signalfd(-1, &watched, SFD_CLOEXEC);

  // Echo goes off before the prompt shows: what is typed once it shows is
  // kept and never echoed.
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(tty, TCSAFLUSH, &quiet);
  writeAll(tty, prompt);
  auto line = signals < 0 ? base::Result<std::string>(systemError("signalfd")) : readLine(tty, signals);
  tcsetattr(tty, TCSAFLUSH, &saved);
  writeAll(tty, "\n");  // the line break typed was not echoed

  if (signals >= 0) close(signals);
  close(tty);
  return line;
}

}  // namespace base
